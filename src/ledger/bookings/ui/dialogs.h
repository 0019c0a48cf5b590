#pragma once

// The booking dialogs in the program: their runners under the resource names
// "Neue_Buchung", "Gummi_Buchung", "Gesch_Buchung" and "Fristen_Dlg", and the frame's
// commands that open them. The rules are in the headless halves in src/ledger.

#include <cstdint>
#include <functional>
#include <optional>

#include "ledger/bookings/context.h"
#include "platform/message_layer.h"
#include "store/buch_record.h"

namespace store {
class AccountCollection;
}

namespace ledger::ui {

// Where the dialogs find their tables and accounts: made anew for each dialog, so that
// they see the program's Today and the database as they are when the dialog opens.
using BookingContextSource = std::function<std::optional<BookingContext>()>;

// Registers the runners of the four dialogs with the Qt responder.
void RegisterBookingDialogs(BookingContextSource source);

// Runs the booking dialog `resource` over the frame.
int RunBookingDialog(const char* resource, std::int32_t account, const store::TBuchRecord* booking,
                     bool copy);

// Changes the stored booking `index` in the dialog of its kind, in change mode, over
// `owner`; true when the dialog ended with OK, false when the booking or its kind's
// dialog is missing or the dialog was cancelled.
bool EditStoredBookingOver(const BookingContextSource& source, platform::WindowHandle owner,
                           std::int32_t index);

// Makes the frame's commands 111, 112, 126, 138 and 141 (toolbar buttons 5 and 6) live.
void InstallBookingCommands(BookingContextSource source, const store::AccountCollection& accounts);

}  // namespace ledger::ui
