#pragma once

// The checks a number reader applies to its value. Each answers true, or shows its
// message in the "Fehler" box (message_boxes.h), which leaves the focus on the field
// with its whole text selected, and answers false.

#include "platform/field_access.h"

namespace platform {

bool NotNegative(FieldAccess& fields, double value);           // x >= 0
bool Percent(FieldAccess& fields, double value);               // 0 <= x <= 100
bool BelowMillion(FieldAccess& fields, double value);          // x <= 999999.99
bool PositiveBelowMillion(FieldAccess& fields, double value);  // 0 <= x <= 999999.99
bool AtMostTwelve(FieldAccess& fields, double value);          // x <= 12
bool BankCode(FieldAccess& fields, double value);              // 10000000 <= x < 100000000
bool AccountNumber(FieldAccess& fields, double value);         // 0 <= x < 10^13

}  // namespace platform
