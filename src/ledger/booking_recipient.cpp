#include "ledger/booking_recipient.h"

#include <string>

#include "ledger/booking_lookup_p.h"
#include "store/db_table.h"
#include "store/runtime_error.h"

namespace ledger {

std::int32_t StoreNewRecipient(store::TDbTable& adr, store::TAdrRecord& address) {
  detail::TAcquired acquired(adr);
  const std::int32_t index = adr.AppendWithNewKey(address);
  if (index == 0) {
    store::RuntimeError(store::kRuntimeBookingUnwritable,
                        adr.Name() + ": Empfänger " + address.BEZEICHNER + " nicht speicherbar (" +
                            store::DbErrorText(adr.Status()) + ")");
  }
  address.IDX = index;
  return index;
}

}  // namespace ledger
