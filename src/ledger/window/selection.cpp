#include "ledger/window/selection.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/date_format.h"
#include "base/empty_values.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "safety/user_record.h"
#include "store/booking_range.h"
#include "store/booking_store.h"

namespace ledger {
namespace {

using Field = store::TBuchRecord;

const std::vector<int> kFilterFields = {Field::kDatum,       Field::kKategorie, Field::kBetrag,
                                        Field::kKonto,       Field::kAktion,    Field::kPeriode,
                                        Field::kFatherindex, Field::kIndex,     Field::kBuchtype};

// The nine-field filter without the bookings of hidden accounts.
class TSelectionView : public store::TFilteredView {
public:
  TSelectionView(store::TRangeCursor& source, store::TBuchRecord& low, store::TBuchRecord& high,
                 std::vector<std::int32_t> hidden)
      : TFilteredView(source, low, high, kFilterFields), m_hidden(std::move(hidden)) {}

protected:
  bool Accepts(store::TDbRecord& row) override {
    if (!TFilteredView::Accepts(row)) return false;
    if (m_hidden.empty()) return true;
    std::int32_t account = 0;
    if (row.GetLong(Field::kKonto, &account) != store::kDbOk) return false;
    return std::find(m_hidden.begin(), m_hidden.end(), account) == m_hidden.end();
  }

private:
  std::vector<std::int32_t> m_hidden;
};

}  // namespace

std::vector<std::int32_t> SecretAccounts(const safety::UserRecord& user) {
  std::vector<std::int32_t> secret;
  for (const safety::AccountListEntry& entry : user.UsedAccounts()) {
    if (entry.Secret) secret.push_back(entry.Number);
  }
  return secret;
}

SelectionChoice DefaultSelection(base::TDate today) {
  SelectionChoice choice;
  choice.from = base::TDate{1, 1, today.year};
  choice.to = base::TDate{31, 12, today.year};
  return choice;
}

void SelectionBounds(const SelectionChoice& choice, store::TBuchRecord& low,
                     store::TBuchRecord& high) {
  low = store::TBookingStore::NewBooking();
  high = store::TBookingStore::NewBooking();
  low.DATUM = choice.from;
  high.DATUM = choice.to;
  low.KATEGORIE = choice.categoryCode.value_or("");
  high.KATEGORIE = choice.categoryCode.value_or("") + "Z";
  low.BETRAG = choice.minAmount;
  high.BETRAG = std::numeric_limits<double>::max();
  low.KONTO = choice.account.value_or(0);
  high.KONTO = choice.account.value_or(65535);
  low.AKTION = choice.execution.value_or(0);
  high.AKTION = choice.execution.value_or(3);
  low.PERIODE = choice.onlyRecurring ? 1 : 0;
  high.PERIODE = 12;
  low.FATHERINDEX = base::EmptyLong;
  high.FATHERINDEX = base::EmptyLong;
  low.INDEX = 0;
  high.INDEX = std::numeric_limits<std::int32_t>::max();
  low.BUCHTYPE = choice.onlySplit ? 1 : 0;
  high.BUCHTYPE = choice.onlySplit ? 1 : 4;
}

bool ReadSelectionFields(platform::FieldAccess& fields, SelectionChoice& choice) {
  using namespace selection_ids;
  return platform::ReadDate(fields, kFrom, choice.from, base::DateFormat::kDayMonthYear) &&
         platform::ReadDate(fields, kTo, choice.to, base::DateFormat::kDayMonthYear) &&
         platform::ReadNumber(fields, kMinAmount, choice.minAmount, 2, &platform::BelowMillion,
                              true, kDefaultMinAmount);
}

TExtendedSelection::TExtendedSelection(store::TBookingStore& buch, const SelectionChoice& choice,
                                       std::vector<std::int32_t> hiddenAccounts)
    : m_choice(choice) {
  SelectionBounds(choice, m_low, m_high);
  m_byDate = std::make_unique<store::TRangeCursor>(buch, 1, std::vector<int>{Field::kDatum});
  m_period = std::make_unique<store::TDateView>(*m_byDate, m_low, m_high);
  m_filter = std::make_unique<TSelectionView>(*m_period, m_low, m_high, std::move(hiddenAccounts));
}

TExtendedSelection::~TExtendedSelection() = default;

store::TRangeCursor& TExtendedSelection::View() {
  return *m_filter;
}

}  // namespace ledger
