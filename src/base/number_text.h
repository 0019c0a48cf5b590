#pragma once

#include <string>

namespace base {

// `value` in German notation with exactly `decimals` decimals after a ",", and with "."
// between each three digits of the whole part when `thousands` is set:
// FormatNumber(1234567.891, 2) is "1.234.567,89", FormatNumber(-1234.5, 2, false) is
// "-1234,50".
//
// Rounding: the value is taken as its shortest decimal form (the digits that read back
// as the same double, so 2.675 is "2.675", not 2.67499...) and rounded half away from
// zero: 2.675 -> "2,68", -0.125 -> "-0,13", 2.5 with 0 decimals -> "3". A result that is
// zero carries no sign: -0.004 and -0.0 with 2 decimals are "0,00".
//
// `decimals` below 0 counts as 0, above 20 as 20. Infinity and NaN give an empty text.
// Amounts that must be rounded by a booking rule are rounded there (RoundCents); this only
// shows a value.
std::string FormatNumber(double value, int decimals, bool thousands = true);

// An amount in DM as the program shows it: two decimals with thousands dots.
inline std::string FormatMoney(double value) {
  return FormatNumber(value, 2, true);
}

}  // namespace base
