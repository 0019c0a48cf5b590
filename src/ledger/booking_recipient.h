#pragma once

// A recipient entered in the booking dialog that ADR does not hold yet is stored with the
// booking, inside the same store step.

#include <cstdint>

#include "store/adr_record.h"

namespace store {
class TDbTable;
}

namespace ledger {

// Inserts `address` into ADR with a new IDX and answers it; a failed insert ends the
// program with a run-time error.
std::int32_t StoreNewRecipient(store::TDbTable& adr, store::TAdrRecord& address);

}  // namespace ledger
