#include "ledger/correction_booking.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/booking_lookup_p.h"
#include "ledger/booking_rewrite.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "store/booking_store.h"
#include "store/transaction_bracket.h"

namespace ledger {

CorrectionOpening OpenCorrection(BookingMode mode, const store::TBuchRecord* edited,
                                 const std::string& accountName, const base::TDate& today) {
  CorrectionOpening o;
  if (mode == BookingMode::kNew || edited == nullptr) {
    o.Caption = "Neue Korrekturbuchung.";
    o.Balance = 0.0;
    o.Debit = false;
    o.Date = today;
  } else {
    o.Caption =
        mode == BookingMode::kChange ? "Korrekturbuchung ändern." : "Korrekturbuchung kopieren.";
    const bool executed = edited->AUSGEFUEHRT != 0 && !base::IsEmpty(edited->SOLLHABEN);
    const double value = executed ? edited->SOLLHABEN : edited->BETRAG;
    o.Balance = base::IsEmpty(value) ? 0.0 : std::fabs(value);
    o.Debit = !base::IsEmpty(value) && value < 0.0;
    o.Date = edited->DATUM;
    o.Text = edited->BUCHTEXT;
  }
  o.Caption += " - [" + accountName + "]";
  return o;
}

bool ReadCorrectionOk(platform::FieldAccess& fields, CorrectionEntry& entry) {
  double value = 0.0;
  base::TDate date;
  std::string text;
  if (!platform::ReadNumber(fields, kCorrectionBalanceId, value, 2, &platform::PositiveBelowMillion,
                            true)) {
    return false;
  }
  if (!platform::ReadDate(fields, kCorrectionDateId, date, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  platform::ReadText(fields, kCorrectionTextId, text, "");
  entry.Balance = value;
  entry.Date = date;
  entry.Text = text;
  return true;
}

StoreResult StoreCorrection(BookingContext& context, const CorrectionEntry& entry) {
  store::TBookingStore& buch = context.Buch;
  detail::TAcquired acquired(buch);
  const bool change = entry.Mode == BookingMode::kChange && entry.Edited.has_value();
  store::TTransactionBracket bracket(context.Session());

  if (change) NeutraliseStoredBooking(buch, entry.Edited->INDEX);
  store::TBuchRecord r = store::TBookingStore::NewBooking();
  if (change) r.INDEX = entry.Edited->INDEX;
  r.KATNAME = kCorrectionName;
  r.KONTO = entry.Account;
  r.DATUM = entry.Date;
  r.KATEGORIE.clear();
  // The balance to set stands in BETRAG until the store executes the booking; an empty
  // SOLLHABEN tells it so. Keeping the old SOLLHABEN would set the old balance again.
  r.BETRAG = std::fabs(entry.Balance) * (entry.Debit ? -1.0 : 1.0);
  r.SOLLHABEN = base::EmptyDouble;
  r.PERIODE = 0;
  r.AKTION = 0;
  r.BUCHTYPE = kKindCorrection;
  r.EMPFTYPE = 0;
  r.AUSGEFUEHRT = 0;
  r.STEUER = 0;
  r.TERMIN = 0;
  r.BUCHTEXT = entry.Text;
  r.BETRAGTYPE = static_cast<std::uint8_t>(AmountType::kCorrection);
  const std::int32_t index = WriteBooking(buch, r, change);
  if (ExecutesAtOnce(entry.Date, 0, context.Today)) ExecuteBooking(buch, index);
  bracket.Commit();

  StoreResult result;
  result.Index = index;
  result.AgendaSaved = PlanAndSaveAgenda(context, index);
  return result;
}

}  // namespace ledger
