#include "ledger/gift_box_booking.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/booking_lookup_p.h"
#include "ledger/booking_rewrite.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "store/booking_store.h"
#include "store/transaction_bracket.h"

namespace ledger {

GiftBoxOpening OpenGiftBox(BookingMode mode, const store::TBuchRecord* edited,
                           const std::string& accountName, const base::TDate& today) {
  GiftBoxOpening o;
  if (mode == BookingMode::kNew || edited == nullptr) {
    o.Caption = "Neue Buchung für die Geschenkebox.";
    o.Date = today;
  } else {
    o.Caption = mode == BookingMode::kChange ? "Buchung für die Geschenkebox ändern."
                                             : "Buchung für die Geschenkebox kopieren.";
    o.Amount = base::IsEmpty(edited->BETRAG) ? 0.0 : std::fabs(edited->BETRAG);
    o.Date = edited->DATUM;
    o.Text = edited->BUCHTEXT;
  }
  o.Caption += " - [" + accountName + "]";
  return o;
}

bool ReadGiftBoxOk(platform::FieldAccess& fields, GiftBoxEntry& entry) {
  double amount = 0.0;
  base::TDate date;
  std::string text;
  if (!platform::ReadNumber(fields, kGiftAmountId, amount, 2, &platform::PositiveBelowMillion,
                            true)) {
    return false;
  }
  if (!platform::ReadDate(fields, kGiftDateId, date, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  platform::ReadText(fields, kGiftTextId, text, "");
  entry.Amount = amount;
  entry.Date = date;
  entry.Text = text;
  return true;
}

StoreResult StoreGiftBox(BookingContext& context, const GiftBoxEntry& entry) {
  store::TBookingStore& buch = context.Buch;
  detail::TAcquired buchAcquired(buch);
  detail::TAcquired fristAcquired(context.Frist);
  const bool change = entry.Mode == BookingMode::kChange && entry.Edited.has_value();
  store::TTransactionBracket bracket(context.Session());

  if (change) NeutraliseStoredBooking(buch, entry.Edited->INDEX);
  store::TBuchRecord r = store::TBookingStore::NewBooking();
  if (change) r.INDEX = entry.Edited->INDEX;
  r.KATNAME = kGiftName;
  r.KONTO = entry.Account;
  r.DATUM = entry.Date;
  r.KATEGORIE.clear();
  r.BETRAG = -std::fabs(entry.Amount);
  r.PERIODE = 0;
  r.AKTION = 0;
  r.BUCHTYPE = kKindGift;
  r.EMPFTYPE = 0;
  r.AUSGEFUEHRT = 0;
  r.STEUER = 0;
  r.TERMIN = 1;
  r.BUCHTEXT = entry.Text;
  r.BETRAGTYPE = static_cast<std::uint8_t>(AmountType::kGift);
  const std::int32_t index = WriteBooking(buch, r, change);

  DeadlineSlots deadlines = entry.Deadlines;
  deadlines[0].Active = true;
  deadlines[0].Date = entry.Date;
  deadlines[0].Text = entry.Text;
  if (change) DeleteDeadlines(context.Frist, index);
  StoreDeadlines(context.Frist, index, deadlines);

  if (ExecutesAtOnce(entry.Date, 0, context.Today)) ExecuteBooking(buch, index);
  bracket.Commit();

  StoreResult result;
  result.Index = index;
  result.AgendaSaved = PlanAndSaveAgenda(context, index);
  return result;
}

}  // namespace ledger
