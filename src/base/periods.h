#pragma once

#include <cstdint>
#include <string_view>

#include "base/date.h"

namespace base {

// Calendar arithmetic on TDate and the posting dates of interest and fee periods.
// Everything here is pure computation on values; "today" is always passed in by the
// caller (the program's Today), never read from the clock.
//
// A period is a number of months; the dialogs offer 0 (none), 1, 3, 6 and 12. Periods of
// a year are laid out from January, so a quarter is always January-March, April-June, ...
//
// A day code names the posting day inside a period:
inline constexpr int kFirstDayOfPeriod = -1;
inline constexpr int kLastDayOfPeriod = -2;
// and n >= 1 is the n-th day of the period counted from its first day; when the period
// is shorter than n days, its last day.

// Gregorian calendar: a year divisible by 4 is a leap year, except the full centuries
// that are not divisible by 400 (1900 is no leap year, 2000 is one).
int DaysInMonth(int month, int year);      // 28..31
int DaysInQuarter(int quarter, int year);  // quarter 1..4: 90..92
int DaysInHalfYear(int half, int year);    // half 1..2: 181, 182 or 184
int DaysInYear(int year);                  // 365 or 366

// Moves `date` forward by whole days, then months, then years. When only months or
// years are added, the end-of-month rule holds: the last day of a month stays the last
// day (31 January + 1 month = 28/29 February, 30 April + 1 month = 31 May); any other day
// keeps its number where the target month has it and becomes the target month's last day
// otherwise. The result is always a real calendar date. Negative amounts move backwards
// (as SubFromDate). EmptyDate stays EmptyDate: a missing date does not become a real one.
void AddToDate(TDate& date, int days, int months, int years);

// The mirror image of AddToDate: moves `date` back by days, then months, then years, with
// the same end-of-month rule (31 March - 1 month = 28 February). Negative amounts move
// forwards. EmptyDate stays EmptyDate.
void SubFromDate(TDate& date, int days, int months, int years);

// The 30/360 day count of interest calculation: every month counts 30 days and the 31st
// counts as the 30th; the end of February is taken as it is (31 January to 28 February
// is 28 days). Negative when `to` lies before `from`. The count is a 16-bit number; a
// span too long for it (more than about 91 years) gives the nearest 16-bit value instead
// of a wrapped one.
std::int16_t Days360(const TDate& from, const TDate& to);

// The later / earlier of two dates; `a` when they are equal. EmptyDate (year 100) lies
// before every real date, so LaterDate(EmptyDate, d) is d.
TDate LaterDate(const TDate& a, const TDate& b);
TDate EarlierDate(const TDate& a, const TDate& b);

// The first posting date strictly after `ref` for the given period and day code: the
// posting day of the period that contains `ref` when that lies after `ref`, else the
// posting day of the following period. There is exactly one posting date per period, so
// planning from any day of a period never posts that period twice. Periods other than 1,
// 3, 6 and 12 months post on the first day of the period (or its last day for
// kLastDayOfPeriod), their periods again counted from January of ref's year. Answers
// EmptyDate when the period is 0 or negative (no postings) or `ref` is EmptyDate.
TDate NextPostingDate(const TDate& ref, int period, int dayCode);

// The last posting date strictly before `ref`, by the same rules as NextPostingDate.
// This is where the period that is running at `ref` began to accrue.
TDate PrevPostingDate(const TDate& ref, int period, int dayCode);

// The position of a period among the dialogs' radio buttons "nicht", "monatlich",
// "einmal im Quartal", "halbjährlich", "jährlich": 1 -> 1, 3 -> 2, 6 -> 3, 12 -> 4,
// anything else -> 0.
int PeriodIndex(int period);

// The label of a period: "je Quartal" / "je Halbjahr" / "je Jahr", and "je Monat" for any
// other value; with `genitive` the form that ends "am <n>. Tag ...": "des Quartals",
// "des Halbjahres", "des Jahres", "des Monats". The text has static storage.
std::string_view PeriodText(int period, bool genitive = false);

}  // namespace base
