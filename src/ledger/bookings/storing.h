#pragma once

// Storing a booking of the booking dialog: the records of BUCH (a simple booking, a split
// booking's parent and parts, or the two linked sides of a transfer), a new recipient in
// ADR, the deadlines in FRIST, the immediate execution of a booking dated today or earlier
// that is paid "manuell" (a split booking with its parts), and the agenda of TRANS.DAT.
// A changed booking that was executed already (by hand or by its channel) stays executed
// while it is dated today or earlier, whatever its way of execution; moved after today
// it is pending again.
//
// One store is one data-set step: every table change and TRANS.DAT are stored together or
// not at all. A step that cannot commit (a full disk, a file that cannot be written)
// leaves the data set and the agenda as before it and says why in German; a record that
// cannot be written ends the program with a run-time error after the step rolled back.
// Inside a TBookingBatch (booking_rewrite.h; the command-line import) the store is a part
// of the batch's step instead: TRANS.DAT is saved once, at the batch's commit, and a store
// that fails fails the batch.
//
// Changing a stored booking keeps its INDEX (the agenda, the deadlines and the ledger
// refer to it) and never leaves a stale balance: the booking and a former receiving side
// are first neutralised at their old places, the old split parts are deleted, and only
// then the new records are written and, when they count, executed at their new places.
// A simple booking that becomes a split booking keeps its INDEX as the parent; a split
// booking that becomes simple drops its parts; a transfer that becomes an expense or
// income loses its former receiving side, and an expense that becomes a transfer gets a
// new one.

#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"

namespace ledger {

// Stores `entry` as "ok" of the booking dialog does once every check has passed (the
// checks are in booking_checks.h; the command-line import runs ValidateBookingEntry
// first). The entry's split list must hold at least one entry unless it is a transfer,
// and a transfer needs a recipient account.
StoreResult StoreBooking(BookingContext& context, const BookingEntry& entry);

}  // namespace ledger
