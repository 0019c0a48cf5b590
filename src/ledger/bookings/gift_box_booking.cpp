#include "ledger/bookings/gift_box_booking.h"

#include <cmath>

#include "base/empty_values.h"
#include "ledger/bookings/single_entry.h"

namespace ledger {

GiftBoxOpening OpenGiftBox(BookingMode mode, const store::TBuchRecord* edited,
                           const std::string& accountName, const base::TDate& today) {
  GiftBoxOpening o;
  if (edited == nullptr) mode = BookingMode::kNew;
  o.Caption = SingleEntryCaption(mode, "Neue Buchung für die Geschenkebox.",
                                 "Buchung für die Geschenkebox ändern.",
                                 "Buchung für die Geschenkebox kopieren.", accountName);
  o.Date = today;
  if (mode == BookingMode::kNew) return o;
  o.Amount = base::IsEmpty(edited->BETRAG) ? 0.0 : std::fabs(edited->BETRAG);
  o.Date = edited->DATUM;
  o.Text = edited->BUCHTEXT;
  return o;
}

bool ReadGiftBoxOk(platform::FieldAccess& fields, GiftBoxEntry& entry) {
  SingleEntryFields read;
  if (!ReadSingleEntryFields(fields, read)) return false;
  entry.Amount = read.Amount;
  entry.Date = read.Date;
  entry.Text = read.Text;
  return true;
}

StoreResult StoreGiftBox(BookingContext& context, const GiftBoxEntry& entry) {
  const bool change = entry.Mode == BookingMode::kChange && entry.Edited.has_value();
  store::TBuchRecord r =
      SingleEntryRecord(store::BookingKind::kGift, AmountType::kGift, kGiftName, entry.Account,
                        entry.Date, -std::fabs(entry.Amount), entry.Text);
  r.TERMIN = 1;
  return StoreSingleEntry(context, change, change ? entry.Edited->INDEX : 0, r,
                          [&](std::int32_t index) {
                            // The booking's own reminder is its first deadline.
                            DeadlineSlots deadlines = entry.Deadlines;
                            deadlines[0] = DeadlineSlot{true, entry.Date, entry.Text};
                            if (change) DeleteDeadlines(context.Frist, index);
                            StoreDeadlines(context.Frist, index, deadlines);
                          });
}

}  // namespace ledger
