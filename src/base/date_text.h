#pragma once

#include <string>

#include "base/date.h"
#include "base/date_format.h"

namespace base {

// "TT.MM.JJJJ": day and month with two digits, the year with four (zero-padded).
std::string DateText(const TDate& date);

// "HH:MM" with the hour blank-padded to two places and the minutes zero-padded,
// e.g. " 9:05".
std::string TimeText(int hour, int minute);

// The same for the local time of the system clock.
std::string TimeText();

// `date` in the form of `format`, every part zero-padded: 0 "TT.MM.JJJJ", 1 "MM/JJJJ",
// 2 "TT.MM.JJ" (year mod 100), 3 "MM/JJ". A value outside 0 ... 3 is shown as format 0.
// ParseDate reads every text written here back as the same date for years 1950 ... 2049
// in formats 2 and 3, and for every year in formats 0 and 1.
std::string FormatDate(const TDate& date, DateFormat format);

}  // namespace base
