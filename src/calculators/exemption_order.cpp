/*
 * Keeps the exemption orders of FSA.DAT, one per bank code when they are added through
 * EnsureExemptionOrder, and derives totals, remainders and list lines from them. The free
 * functions that change orders share no list in memory: each goes through ChangeOrders, which
 * loads the file, runs a small change on the fresh list and writes it back only if the change
 * answers true. A list that a caller loaded earlier therefore does not see their changes.
 */
#include "calculators/exemption_order.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/cp1252.h"
#include "base/data_dir.h"
#include "base/number_text.h"
#include "base/obj_file.h"
#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "base/utf8.h"

namespace calculators {

namespace {

// FSA.DAT read into an existing collection, so a failed read leaves it as it was.
class OrderFile : public base::TObjFile {
public:
  explicit OrderFile(base::TCollection& target)
      : TObjFile(ExemptionOrderList::kFileName), m_target(target) {}

protected:
  void ReadStep(base::TObjectReader& in) override { in.ReadObjectInto(m_target); }

private:
  base::TCollection& m_target;
};

bool FileIsMissing() {
  const std::optional<std::filesystem::path> path =
      base::ResolveDataFile(ExemptionOrderList::kFileName);
  std::error_code ec;
  // The error_code overload reports failure without throwing. A path that cannot be resolved does
  // not count as missing, so Load goes on to try the file.
  return path && std::filesystem::status(*path, ec).type() == std::filesystem::file_type::not_found;
}

constexpr std::size_t kAmountColumn = 28;

std::string RightAligned(const std::string& text, std::size_t width) {
  // Counts characters rather than bytes: an umlaut takes two bytes in UTF-8 but one column.
  const std::size_t length = base::Utf8Length(text);
  return length >= width ? text : std::string(width - length, ' ') + text;
}

// Removes the binary residue of sums and differences, so 30.299999999999997 becomes 30.3.
double RoundToPfennig(double amount) {
  return std::nearbyint(amount * 100.0) / 100.0;
}

// Loads FSA.DAT, lets `change` work on the list and writes the list back when `change`
// says it changed something. Nothing is written over a file that could not be read.
template <class Change>
bool ChangeOrders(Change change) {
  ExemptionOrderList list;
  // A missing file passes this test with an empty list, which lets the first EnsureExemptionOrder
  // create it.
  if (list.Load() == ExemptionOrderList::LoadResult::kUnreadable) return false;
  if (!change(list)) return false;
  list.Save();
  return true;
}

}  // namespace

void ExemptionOrder::Read(base::TObjectReader& in) {
  BankName = in.ReadText(kBankNameCapacity);
  BankCode = in.ReadDouble();
  Interest = in.ReadDouble();
  Exempted = in.ReadDouble();
}

void ExemptionOrder::Write(base::TObjectWriter& out) const {
  out.WriteText(BankName, kBankNameCapacity);
  out.WriteDouble(BankCode);
  out.WriteDouble(Interest);
  out.WriteDouble(Exempted);
}

ExemptionOrderList::ExemptionOrderList() : m_orders(kInitialLimit, kInitialDelta) {}

ExemptionOrderList::LoadResult ExemptionOrderList::Load() {
  if (FileIsMissing()) {
    m_orders.FreeAll();
    return LoadResult::kMissing;
  }
  OrderFile file(m_orders);
  if (!file.Load()) {
    // Drops whatever a broken read has left behind, so the list is empty after both kinds of
    // failure and only the result tells them apart.
    m_orders.FreeAll();
    return LoadResult::kUnreadable;
  }
  return LoadResult::kLoaded;
}

bool ExemptionOrderList::Save() const {
  base::TObjFile file(kFileName);
  file.SetObject(&m_orders);
  return file.Save();
}

ExemptionOrder* ExemptionOrderList::Find(double bankCode) const {
  for (int i = 0; i < Count(); ++i) {
    ExemptionOrder* order = At(i);
    // Exact comparison works for whole-number codes, which a double holds exactly up to 2^53. The
    // first match wins, and the returned pointer refers to an order the list still owns.
    if (order->BankCode == bankCode) return order;
  }
  return nullptr;
}

bool ExemptionOrderList::Append(ExemptionOrder order) {
  return m_orders.Insert(std::make_unique<ExemptionOrder>(std::move(order))) >= 0;
}

double ExemptionOrderList::TotalExempted() const {
  double sum = 0.0;
  for (int i = 0; i < Count(); ++i) sum += At(i)->Exempted;
  return sum;
}

double ExemptionOrderList::TotalInterest() const {
  double sum = 0.0;
  for (int i = 0; i < Count(); ++i) sum += At(i)->Interest;
  return sum;
}

double ExemptionOrderList::MarriedRemainder() const {
  // Goes below 0 once the exempted amounts exceed the limit; nothing clamps it.
  return RoundToPfennig(kMarriedLimit - TotalExempted());
}

double ExemptionOrderList::SingleRemainder() const {
  return RoundToPfennig(kSingleLimit - TotalExempted());
}

std::string ExemptionOrderLine(const ExemptionOrder& order) {
  return RightAligned(base::FormatMoney(order.Exempted), kAmountColumn) +
         RightAligned(base::FormatMoney(order.Interest), kAmountColumn) + "     " + order.BankName;
}

bool EnsureExemptionOrder(std::string_view bankName, double bankCode) {
  return ChangeOrders([&](ExemptionOrderList& list) {
    // An existing order stays untouched, even if the bank name differs; false then means that
    // nothing was written.
    if (list.Find(bankCode) != nullptr) return false;
    return list.Append(ExemptionOrder(std::string(bankName), bankCode));
  });
}

bool AddInterest(double bankCode, double amount) {
  return ChangeOrders([&](ExemptionOrderList& list) {
    ExemptionOrder* order = list.Find(bankCode);
    if (order == nullptr) return false;
    // Adds to the interest already recorded, so repeating the call counts the amount again,
    // whereas SetInterest replaces it and can be repeated. Neither creates an order for an unknown
    // bank code.
    order->Interest += amount;
    return true;
  });
}

bool SetInterest(double bankCode, double amount) {
  return ChangeOrders([&](ExemptionOrderList& list) {
    ExemptionOrder* order = list.Find(bankCode);
    if (order == nullptr) return false;
    order->Interest = amount;
    return true;
  });
}

void RegisterExemptionOrderTypes(base::TStreamRegistry& registry) {
  registry.Register<ExemptionOrder>();
}

}  // namespace calculators
