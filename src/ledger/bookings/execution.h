#pragma once

// Executing a top-level booking, in one place for every way a booking gets executed
// (the booking dialogs, the pending-bookings run and "Fällige Zahlungen"): the booking is
// marked executed with the running balances of its account, and the parts of a split
// booking are executed with their parent. Parts carry no balance of their own; they
// follow the parent so that every view of executed bookings (the charts, the category
// totals) sees a split booking whole or not at all.
//
// The booking store must be acquired. A booking that cannot be read or written ends the
// program with a run-time error (the open data-set step rolls back first).

#include <cstdint>

#include "store/buch_record.h"

namespace store {
class TBookingStore;
}  // namespace store

namespace ledger {

// Marks the booking `index` executed and brings the balances of its account up to date
// from it (TBookingStore::RecomputeBalances, which also ends its BookingDue item); a
// split booking's parts are executed with it.
void ExecuteBookingWithParts(store::TBookingStore& buch, std::int32_t index);

// Marks executed the parts of the split booking `parent` that are not yet: the records
// whose FATHERINDEX is its INDEX, of its account, dated from its date on. Answers how
// many were written. Used where the parent's balance is set otherwise (the run sets it
// through the accrual).
int ExecuteSplitParts(store::TBookingStore& buch, const store::TBuchRecord& parent);

}  // namespace ledger
