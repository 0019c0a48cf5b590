#pragma once

// The account list of the user file kept in step with the accounts: what the account
// manager and every other account list of the program show, at most 50 entries in the
// order the accounts were added.

#include <cstdint>
#include <string_view>

#include "safety/user_record.h"

namespace ledger {

// Colour indexes of new entries run through 1 ... 13.
inline constexpr int kListColours = 13;

bool CanAddAccountListEntry(const safety::UserRecord& record);
// Appends an entry (name cut to 30 characters) with colour (count - 1) mod 13 + 1, count
// being the count after adding; answers its 0-based position, -1 when the list is full.
int AppendAccountListEntry(safety::UserRecord& record, std::string_view name, std::int32_t number,
                           bool secret);
// The 0-based position of the entry of account `number`, -1 for none.
int FindAccountListEntry(const safety::UserRecord& record, std::int32_t number);
void UpdateAccountListEntry(safety::UserRecord& record, int position, std::string_view name,
                            bool secret);
// Removes the entry; the later ones move up one place.
void RemoveAccountListEntry(safety::UserRecord& record, int position);

}  // namespace ledger
