#pragma once

// Tax exemption orders ("Freistellungsaufträge"): per bank, the part of the legal
// tax-free allowance for interest that the user has granted there, and the interest
// credited there so far. They are kept in FSA.DAT of the data directory, one entry per
// bank code; docs/formats/fsa_dat.md describes the bytes.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/collection.h"
#include "base/streamable.h"

namespace base {
class TStreamRegistry;
}

namespace calculators {

// The legal upper limits of the allowance, DM.
inline constexpr double kMarriedLimit = 12200.0;
inline constexpr double kSingleLimit = 6100.0;

// One bank's order (stream type 3088): 280 bytes behind the type number.
class ExemptionOrder : public base::TStreamable {
public:
  static constexpr std::uint16_t kTypeNumber = 3088;
  static constexpr std::size_t kBankNameCapacity = 255;
  static constexpr std::size_t kRecordSize = 256 + 8 + 8 + 8;

  ExemptionOrder() = default;
  ExemptionOrder(std::string bankName, double bankCode)
      : BankName(std::move(bankName)), BankCode(bankCode) {}

  std::uint16_t TypeNumber() const override { return kTypeNumber; }
  void Read(base::TObjectReader& in) override;
  void Write(base::TObjectWriter& out) const override;

  std::string BankName;   // "Bank:"
  double BankCode = 0.0;  // "BLZ:"; the key of the entry
  double Interest = 0.0;  // "Zinsen:" interest credited at this bank, DM
  double Exempted = 0.0;  // "freigestellter Betrag:" DM
};

// The content of FSA.DAT: a generic collection (type 50) of orders in file order.
class ExemptionOrderList {
public:
  static constexpr const char* kFileName = "FSA.DAT";
  static constexpr int kInitialLimit = 100;
  static constexpr int kInitialDelta = 10;

  enum class LoadResult {
    kLoaded,
    kMissing,     // no FSA.DAT yet: an empty list
    kUnreadable,  // FSA.DAT is there but cannot be read: an empty list, and the file
                  // must not be overwritten, or its orders would be lost
  };

  ExemptionOrderList();

  // Reads FSA.DAT; whatever the result, the list holds what could be read (empty unless
  // kLoaded). The object stream beeps when the file cannot be loaded.
  LoadResult Load();
  // Writes the list to FSA.DAT (replacing the file only when everything was written).
  // The object stream beeps on a failure.
  bool Save() const;

  int Count() const { return m_orders.Count(); }
  ExemptionOrder* At(int index) const { return m_orders.ItemAt(index); }
  // The entry with exactly this bank code, nullptr for none.
  ExemptionOrder* Find(double bankCode) const;
  // Appends an entry; false when the list cannot grow.
  bool Append(ExemptionOrder order);

  // Sums over all entries, DM.
  double TotalExempted() const;
  double TotalInterest() const;
  // What is left of the allowance (negative when exceeded), rounded to whole pfennig so
  // that amounts of two decimals that add up to the limit leave exactly 0.00.
  double MarriedRemainder() const;
  double SingleRemainder() const;

private:
  base::TTypedCollection<ExemptionOrder> m_orders;
};

// One line of the list "Freistellungsaufträge": Exempted and Interest, each with two
// decimals right-aligned in 28 characters, then five blanks and the bank name.
std::string ExemptionOrderLine(const ExemptionOrder& order);

// Makes sure FSA.DAT has an entry for this bank code: appends one with the bank name,
// Interest 0 and Exempted 0 when there is none, and writes the file. Answers whether an
// entry was created. An unreadable FSA.DAT is left alone (nothing created).
bool EnsureExemptionOrder(std::string_view bankName, double bankCode);
// Adds `amount` to Interest of the entry with this bank code and writes FSA.DAT back.
// Answers whether the entry was found (and the file is readable).
bool AddInterest(double bankCode, double amount);
// Sets Interest of that entry to `amount` and writes FSA.DAT back; answers found.
bool SetInterest(double bankCode, double amount);

// Registers the order's stream type (3088); the generic collection (50) is base's own.
void RegisterExemptionOrderTypes(base::TStreamRegistry& registry);

}  // namespace calculators
