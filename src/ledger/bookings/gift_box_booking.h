#pragma once

// The gift box ("Gesch_Buchung"): a planned present with a reminder. Stored as a BUCH
// record of kind 4 ("Erinnerung", a negative amount, TERMIN 1) whose first deadline is the
// booking's own date and text.

#include <cstdint>
#include <optional>
#include <string>

#include "base/date.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/deadline_slots.h"
#include "ledger/bookings/entry.h"
#include "ledger/bookings/single_entry.h"
#include "platform/field_access.h"
#include "store/buch_record.h"

namespace ledger {

// Control ids of "Gesch_Buchung".
inline constexpr int kGiftAmountId = kSingleAmountId;
inline constexpr int kGiftDateId = kSingleDateId;
inline constexpr int kGiftTextId = kSingleTextId;

struct GiftBoxEntry {
  BookingMode Mode = BookingMode::kNew;
  std::int32_t Account = 0;
  std::optional<store::TBuchRecord> Edited;
  double Amount = 0.0;  // positive; stored negative
  base::TDate Date;
  std::string Text;
  // The deadlines of the edited booking; slot 1 becomes the booking's own reminder.
  DeadlineSlots Deadlines;
};

struct GiftBoxOpening {
  std::string Caption;
  double Amount = 0.0;
  base::TDate Date;
  std::string Text;
};

// New: 0,00, today, "Neue Buchung für die Geschenkebox."; change or copy: the stored
// booking, "Buchung für die Geschenkebox ändern." / "... kopieren."; then " - [" + account
// name + "]".
GiftBoxOpening OpenGiftBox(BookingMode mode, const store::TBuchRecord* edited,
                           const std::string& accountName, const base::TDate& today);

// The ok checks: the amount required, 0 ... 999.999,99; the date required; the text
// optional (several lines).
bool ReadGiftBoxOk(platform::FieldAccess& fields, GiftBoxEntry& entry);

// One store step: the record (updated in change mode after neutralising the old one,
// else inserted), slot 1 set to the booking's date and text, the old FRIST rows replaced
// by the deadlines, executed at once when dated today or earlier.
StoreResult StoreGiftBox(BookingContext& context, const GiftBoxEntry& entry);

}  // namespace ledger
