#pragma once

#include <cstdint>
#include <string>

#include "base/date.h"
#include "store/db_engine.h"

namespace store {

// What ReadStoredBalance found.
enum class TStoredBalanceRead {
  kRead,     // the balance is in *balance
  kNoIndex,  // BUCH's file keeps no balance-walk index: only reading every booking tells
  kFailed,   // BUCH could not be read; *detail names the file and the cause
};

// The balance of `account` on `date` as stored: SOLLHABEN of the last booking in the
// order of the balance walk (DATUM, then INDEX) up to that day among the account's
// bookings that count for the balance (CountsForBalance), 0 when there is none. Read
// from the balance-walk index a writer keeps in BUCH's file, a few lookups whatever the
// number of bookings, without loading BUCH.
TStoredBalanceRead ReadStoredBalance(TDbEngine& session, std::int32_t account, base::TDate date,
                                     double* balance, std::string* detail);

}  // namespace store
