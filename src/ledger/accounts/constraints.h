#pragma once

// What the account pages constrain by their controls rather than by a message: the
// period radios offer 0, 1, 3, 6 and 12 months (a fixed-term deposit any number of months
// from 1 on), the free bookings count per month or per fee period, the availability radios
// "sofort", "nach dem" and "am", the day radios and a day field of 1 ... 366. A record that
// comes from outside the dialog (kassiopa-cli's JSON) can hold what no control shows; the
// run would then post overlapping periods or none at all, so such a record is refused.

#include <optional>
#include <string>

#include "store/account.h"

namespace ledger {

struct ControlledFieldError {
  std::string member;  // the record member, as the JSON input names it
  std::string text;    // German
};

// The first member of `account` that no control of the account pages can show, or
// nullopt when the dialog could have made the record.
std::optional<ControlledFieldError> CheckControlledFields(const store::Account& account);

}  // namespace ledger
