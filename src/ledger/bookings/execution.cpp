#include "ledger/bookings/execution.h"

#include "ledger/bookings/entry.h"
#include "ledger/bookings/lookup_p.h"
#include "ledger/bookings/rewrite.h"
#include "store/booking_store.h"

namespace ledger {

void ExecuteBookingWithParts(store::TBookingStore& buch, std::int32_t index) {
  ExecuteBooking(buch, index);
  const store::TBuchRecord booking = ReadStoredBooking(buch, index);
  if (booking.Kind() == store::BookingKind::kSplitParent) ExecuteSplitParts(buch, booking);
}

int ExecuteSplitParts(store::TBookingStore& buch, const store::TBuchRecord& parent) {
  int written = 0;
  for (store::TBuchRecord& part : detail::FindByField<store::TBuchRecord>(
           buch, store::TBuchRecord::kFatherindex, parent.INDEX)) {
    if (part.KONTO != parent.KONTO || part.DATUM < parent.DATUM || part.IsExecuted()) {
      continue;
    }
    part.SetExecuted(true);
    WriteBooking(buch, part, true);
    ++written;
  }
  return written;
}

}  // namespace ledger
