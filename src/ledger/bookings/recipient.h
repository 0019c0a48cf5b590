#pragma once

// A recipient entered in the booking dialog that ADR does not hold yet is stored with the
// booking, inside the same store step.

#include <cstdint>
#include <string_view>

#include "ledger/bookings/entry.h"
#include "store/adr_record.h"

namespace store {
class AccountCollection;
class TDbTable;
}  // namespace store

namespace ledger {

// Inserts `address` into ADR with a new IDX and answers it; a failed insert ends the
// program with a run-time error.
std::int32_t StoreNewRecipient(store::TDbTable& adr, store::TAdrRecord& address);

// The recipient typed into the recipient field (while the recipient chooser is not
// there). A transfer goes to one of the user's accounts, found by its name whatever the
// case (not `ownAccount`, not a deleted one). An expense goes to the ADR entry of that
// short name (BEZEICHNER), else to a new recipient of that name, stored with the booking.
// An empty text, "< unbenannt >" or an account that does not exist give no recipient.
Recipient ResolveTypedRecipient(store::TDbTable& adr, const store::AccountCollection* accounts,
                                AmountType type, std::string_view typed, std::int32_t ownAccount);

}  // namespace ledger
