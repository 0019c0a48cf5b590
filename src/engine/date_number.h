#pragma once

#include <cstdint>

#include "engine/status.h"

namespace engine {

// The engine's dates are 32-bit day numbers of the proleptic Gregorian calendar:
// 1 January of year 1 is day 1, and every later day counts one more. Years run from
// 1 to 9999. The blank date is 0x80000000, which is no day number.
inline constexpr std::int32_t kBlankDate = INT32_MIN;

inline constexpr std::int32_t kFirstDayNumber = 1;       // 01/01/0001
inline constexpr std::int32_t kLastDayNumber = 3652059;  // 12/31/9999

// Operation 45: the day number of month/day/year; kInvalidDate for a day that does not
// exist or a year outside 1 ... 9999 (the out value is then untouched).
Status PXDateEncode(int month, int day, int year, std::int32_t* date);

// Operation 44: month, day and year of a day number; kInvalidDate for the blank date or
// a number outside kFirstDayNumber ... kLastDayNumber.
Status PXDateDecode(std::int32_t date, int* month, int* day, int* year);

}  // namespace engine
