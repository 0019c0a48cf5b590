#pragma once

// What a forecast leaves to report: the balance of each account at every year end from
// today on and at the end of the forecast. The end is the target date, or for a target
// amount the first day on which the accounts' balances together reach it.

#include <cstdint>
#include <vector>

#include "base/date.h"

namespace store {
class TDatabase;
}

namespace planning {

struct BalanceLine {
  base::TDate date;
  std::int32_t account = 0;
  double balance = 0.0;
};

struct ForecastReport {
  std::vector<BalanceLine> lines;  // by date, then in the order of the accounts given
  bool reached = true;             // a target amount: whether it was reached
  base::TDate end;                 // the last date reported
  bool readable = true;            // false: BUCH could not be read
};

// The balance of an account on a day is the running balance (SOLLHABEN) of its last
// executed main or plain booking up to that day, 0 without one. With `targetDate` empty,
// `targetAmount` is looked for on the days from `today` on; when the sum never reaches
// it, the year ends up to the last booking are reported and `reached` is false.
ForecastReport MakeForecastReport(store::TDatabase& database,
                                  const std::vector<std::int32_t>& accounts,
                                  const base::TDate& today, const base::TDate& targetDate,
                                  double targetAmount);

}  // namespace planning
