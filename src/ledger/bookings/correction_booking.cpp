#include "ledger/bookings/correction_booking.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/bookings/single_entry.h"

namespace ledger {

CorrectionOpening OpenCorrection(BookingMode mode, const store::TBuchRecord* edited,
                                 const std::string& accountName, const base::TDate& today) {
  CorrectionOpening o;
  if (edited == nullptr) mode = BookingMode::kNew;
  o.Caption = SingleEntryCaption(mode, "Neue Korrekturbuchung.", "Korrekturbuchung ändern.",
                                 "Korrekturbuchung kopieren.", accountName);
  o.Date = today;
  if (mode == BookingMode::kNew) return o;
  const bool executed = edited->IsExecuted() && !base::IsEmpty(edited->SOLLHABEN);
  const double value = executed ? edited->SOLLHABEN : edited->BETRAG;
  o.Balance = base::IsEmpty(value) ? 0.0 : std::fabs(value);
  o.Debit = !base::IsEmpty(value) && value < 0.0;
  o.Date = edited->DATUM;
  o.Text = edited->BUCHTEXT;
  return o;
}

bool ReadCorrectionOk(platform::FieldAccess& fields, CorrectionEntry& entry) {
  SingleEntryFields read;
  if (!ReadSingleEntryFields(fields, read)) return false;
  entry.Balance = read.Amount;
  entry.Date = read.Date;
  entry.Text = read.Text;
  return true;
}

StoreResult StoreCorrection(BookingContext& context, const CorrectionEntry& entry) {
  const bool change = entry.Mode == BookingMode::kChange && entry.Edited.has_value();
  // The balance to set stands in BETRAG until the store executes the booking; an empty
  // SOLLHABEN tells it so. Keeping the old SOLLHABEN would set the old balance again.
  store::TBuchRecord r = SingleEntryRecord(
      store::BookingKind::kCorrection, AmountType::kCorrection, kCorrectionName, entry.Account,
      entry.Date, std::fabs(entry.Balance) * (entry.Debit ? -1.0 : 1.0), entry.Text);
  return StoreSingleEntry(context, change, change ? entry.Edited->INDEX : 0, r, {});
}

}  // namespace ledger
