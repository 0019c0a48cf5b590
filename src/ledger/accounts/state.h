#pragma once

#include <cstdint>

#include "base/date.h"
#include "base/empty_values.h"

namespace ledger {

// The accrual state of one account for the time of one pending-bookings run: where the
// walk over the account's executed top-level bookings stands, the balance there, and the
// interest and fees accrued in the running periods. Made when the run first needs the
// account, dropped at the end of the run; nothing of it is stored.
struct AccountState {
  // INDEX and DATUM of the last executed top-level booking taken in; EmptyLong /
  // EmptyDate while there is none.
  std::int32_t LastIndex = base::EmptyLong;
  base::TDate LastDate = base::EmptyDate;
  // Where the interest of the running interest period accrues from; EmptyDate for an
  // account without interest period.
  base::TDate PeriodStart = base::EmptyDate;
  // DM: the balance after LastIndex.
  double Balance = 0.0;
  // DM accrued in the running interest period (debit ≤ 0), each stretch rounded to cents.
  double DebitInterest = 0.0;
  double CreditInterest = 0.0;
  // DM of per-booking fees accrued in the running fee period.
  double Fees = 0.0;
  // Free bookings still left in the running allowance period.
  std::int16_t FreeLeft = 0;
};

}  // namespace ledger
