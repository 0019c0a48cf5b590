#pragma once

// The frame's booking commands without their windows: which dialog a booking opens,
// change and copy of the selected booking (commands 112 and 126), and the account the
// new-booking commands (111, 138, 141, toolbar buttons 5 and 6) work on.

#include <cstdint>
#include <functional>
#include <string>

#include "store/buch_record.h"

namespace store {
class AccountCollection;
}

namespace ledger {

// String 604, the refusal of change and copy with several bookings selected.
inline constexpr int kMultipleSelectionString = 604;
inline constexpr const char* kUserErrorCaption = "Benutzerfehler";
// A stored booking of a kind the program never writes (BUCHTYPE above 4) is damaged: it is
// shown, but no dialog would store it correctly.
inline constexpr const char* kCorruptKindText =
    "Diese Buchung ist beschädigt (unbekannte Buchungsart) und kann nicht geändert oder "
    "kopiert werden.";

inline constexpr const char* kBookingResource = "Neue_Buchung";
inline constexpr const char* kCorrectionResource = "Gummi_Buchung";
inline constexpr const char* kGiftBoxResource = "Gesch_Buchung";
inline constexpr const char* kDeadlineResource = "Fristen_Dlg";

// The dialog resource for a booking of kind `kind`: 0 ... 2 "Neue_Buchung", 3
// "Gummi_Buchung", 4 "Gesch_Buchung"; nullptr for any other kind.
const char* DialogResourceFor(std::uint8_t kind);

// What the commands need of the ledger window: its current account and its selection.
// The ledger window installs itself while it exists.
class LedgerBookingSource {
public:
  virtual ~LedgerBookingSource() = default;
  virtual std::int32_t CurrentAccount() const = 0;
  // Lines selected in the booking list.
  virtual int SelectedCount() const = 0;
  // The selected booking; false when the selected line is none (the new-booking line).
  virtual bool SelectedBooking(store::TBuchRecord& booking) const = 0;
};
void SetLedgerBookingSource(LedgerBookingSource* source);
LedgerBookingSource* GetLedgerBookingSource();

// The account a new booking is made for: the ledger window's current account, or without a
// ledger window the first account that is not deleted; -1 when there is none.
std::int32_t AccountForNewBooking(const store::AccountCollection& accounts);

// Runs one booking dialog: resource, account, the booking (nullptr for a new one), copy
// flag; answers the dialog's result.
using BookingDialogRunner = std::function<int(const char* resource, std::int32_t account,
                                              const store::TBuchRecord* booking, bool copy)>;

// Commands 112 and 126: with no ledger window nothing; with more than one selected booking
// string 604 ("Benutzerfehler", exclamation icon); without a selected booking nothing;
// else the dialog for the booking's kind, in change mode or (copy) as a new booking filled
// from it. Answers the dialog's result, 0 when none ran.
int ChangeOrCopySelectedBooking(bool copy, const BookingDialogRunner& run);

}  // namespace ledger
