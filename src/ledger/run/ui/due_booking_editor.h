#pragma once

// "Bearbeiten" of "Fällige Zahlungen": the due booking opens in the booking dialog of its
// kind. The run's list asks for it through SetDueBookingEditor, so that the bookings never
// need to know the run; this is where the two are joined.

#include "ledger/bookings/ui/dialogs.h"

namespace ledger::ui {

// Makes "Bearbeiten" of "Fällige Zahlungen" open the due booking in change mode over the
// list, with the tables `source` gives at that moment.
void InstallDueBookingEditor(BookingContextSource source);

}  // namespace ledger::ui
