#pragma once

// The rules of "ok" of the booking dialog that do not depend on how the values were typed.
// The dialog (BookingForm::Ok) applies them between its field readers in the dialog's
// order; the command-line import applies them all at once to an entry it filled itself
// (ValidateBookingEntry) before calling StoreBooking.

#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/entry.h"

namespace ledger {

// The largest amount a booking takes: 999.999,99.
inline constexpr double kMaxBookingAmount = 999999.99;
// Part amounts may differ from the total by rounding, never by a pfennig.
inline constexpr double kSplitSumTolerance = 0.009;

// The receiving side of a transfer (BETRAGTYPE 2 without a recipient name): it follows its
// paying side and is changed only through it.
bool IsReceivingSide(const store::TBuchRecord& booking);
inline constexpr const char* kReceivingSideText =
    "Die Gegenbuchung einer Umbuchung kann nur über die Umbuchung selbst geändert werden.";

// The sum of the parts entered since the dialog opened (all entries when none was entered)
// differs from `amount` by at most kSplitSumTolerance.
bool SplitSumMatches(const std::vector<SplitEntry>& splits, int partsEntered, double amount);

// "via BTX", "via Disketten- Clearing" and "via Überweisungsdruck" pay someone: they need a
// recipient.
constexpr bool PaymentNeedsRecipient(Execution action) {
  return action != Execution::kManual;
}

// What is wrong with an entry, in the dialog's German words.
struct BookingProblem {
  std::string Text;
  std::string Caption;
};

// Every check of "ok" on a filled entry, in the dialog's order, after the one the dialog
// makes by disabling itself (the receiving side of a transfer is not changed): a transfer
// needs a
// recipient account, the amount lies in 0 ... 999.999,99 and a date
// is given, a repetition is 0 ... 12 months, a booking that is no transfer has a category,
// split parts add up to the amount, a paid booking has a recipient. Nothing when the entry
// can be stored.
std::optional<BookingProblem> ValidateBookingEntry(const BookingEntry& entry);

}  // namespace ledger
