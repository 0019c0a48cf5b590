#include "ledger/bookings/context.h"

#include "platform/soft_assert.h"
#include "store/booking_store.h"
#include "store/database.h"

namespace ledger {

store::TDbEngine& BookingContext::Session() const {
  return Buch.Session();
}

std::optional<BookingContext> MakeBookingContext(store::TDatabase& database,
                                                 store::TransColl& agenda,
                                                 const store::AccountCollection* accounts,
                                                 base::TDate today) {
  auto* buch = dynamic_cast<store::TBookingStore*>(&database.Buch());
  KASSIOPA_ASSERT(buch != nullptr, return std::nullopt);
  return BookingContext{*buch,    database.Adr(), database.Frist(), &database.Kat(), agenda,
                        accounts, today};
}

}  // namespace ledger
