/*
 * Checks the calendar arithmetic of base/periods.h in two ways: tables of literal dates with their
 * expected results, and two sweeps that test properties over long runs of days. Each table loop
 * puts its row into a SCOPED_TRACE, so a failed check names the inputs, and most date results go
 * through Text before they are compared. The sweeps use AddToDate both as a tested function and as
 * their own day step, so they end only if adding one day moves the date forward. The posting sweep
 * also feeds the results of NextPostingDate and PrevPostingDate back into both functions. The
 * tests share helpers and constants but no changeable state, so they can run in any order.
 */
#include "base/periods.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "base/empty_values.h"

namespace base {
namespace {

// The casts are needed because braces refuse a narrowing from int. They also cut silently: a day
// of 256 would become 0, and nothing here checks that the date exists. Arguments run day, month,
// year, as in the printed form.
constexpr TDate D(int day, int month, int year) {
  return TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
               static_cast<std::uint16_t>(year)};
}

// Dates are compared as text, so that a failure reads "15.05.1995" instead of bytes.
std::string Text(const TDate& d) {
  // The widths in the format are minimums, not limits. A normal date takes 10 characters plus the
  // terminator; even 255.255.65535, the largest values D can produce, takes 13 plus one and still
  // fits.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", d.day, d.month, d.year);
  return buffer;
}

// The code is printed as a plain number, so kFirst and kLast show up in a failure as their numeric
// values.
std::string PeriodTrace(const TDate& ref, int period, int code) {
  return "ref " + Text(ref) + ", period " + std::to_string(period) + ", code " +
         std::to_string(code);
}

// The February rows cover each branch of the Gregorian rule: 1996 is a leap year by 4, 1900 and
// 2100 are not because they divide by 100, and 1600, 2000 and 2400 are again because they divide
// by 400.
TEST(PeriodsTest, DaysInMonth) {
  struct Case {
    int month, year, days;
  } const cases[] = {
      {1, 1995, 31},  {2, 1995, 28},  {3, 1995, 31}, {4, 1995, 30}, {5, 1995, 31},
      {6, 1995, 30},  {7, 1995, 31},  {8, 1995, 31}, {9, 1995, 30}, {10, 1995, 31},
      {11, 1995, 30}, {12, 1995, 31}, {2, 1996, 29}, {2, 1900, 28}, {2, 2000, 29},
      {2, 2100, 28},  {2, 2400, 29},  {2, 1600, 29}, {2, 1997, 28}, {2, 2004, 29},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    EXPECT_EQ(DaysInMonth(c.month, c.year), c.days);
  }
}

TEST(PeriodsTest, DaysInQuarterHalfYearAndYear) {
  struct Case {
    // Only the lengths that contain February vary by year and need a column. The others are
    // constants in the loop: 30+31+30 = 91, 31+31+30 = 92, 31+30+31 = 92, and 92+92 = 184 for the
    // second half-year.
    int year, q1, h1, year_days;
  } const cases[] = {
      {1995, 90, 181, 365}, {1996, 91, 182, 366}, {1900, 90, 181, 365},
      {2000, 91, 182, 366}, {2100, 90, 181, 365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.year);
    EXPECT_EQ(DaysInQuarter(1, c.year), c.q1);
    EXPECT_EQ(DaysInQuarter(2, c.year), 91);
    EXPECT_EQ(DaysInQuarter(3, c.year), 92);
    EXPECT_EQ(DaysInQuarter(4, c.year), 92);
    EXPECT_EQ(DaysInHalfYear(1, c.year), c.h1);
    EXPECT_EQ(DaysInHalfYear(2, c.year), 184);
    EXPECT_EQ(DaysInYear(c.year), c.year_days);
    // The parts add up to the year: a wrong February shows in every sum.
    int months = 0;
    for (int m = 1; m <= 12; ++m) months += DaysInMonth(m, c.year);
    EXPECT_EQ(months, c.year_days);
    EXPECT_EQ(DaysInHalfYear(1, c.year), DaysInQuarter(1, c.year) + DaysInQuarter(2, c.year));
  }
}

// Shared by the tests of AddToDate and SubFromDate. The amounts are passed on unchanged, so a
// positive number means forwards in one table and backwards in the other, and MoveTrace prints the
// same "by 1d" for both.
struct MoveCase {
  TDate date;
  int days, months, years;
  TDate expected;
};

std::string MoveTrace(const MoveCase& c) {
  return Text(c.date) + " by " + std::to_string(c.days) + "d " + std::to_string(c.months) + "m " +
         std::to_string(c.years) + "y";
}

TEST(PeriodsTest, AddToDate) {
  // Rows with both days and months fix the order: days are applied first. 15.01.1995 plus 20 days
  // is 04.02., and one month more is 04.03.; months first would give 15.02. and then 07.03.
  // Without days, a start on the last day of its month lands on the last day of the target month,
  // so 30.04. becomes 31.05., while 28.02.1996 is not a month end and stays on the 28th.
  const MoveCase cases[] = {
      // End-of-month rule when only months or years are added.
      {D(31, 1, 1996), 0, 1, 0, D(29, 2, 1996)},
      {D(31, 1, 1995), 0, 1, 0, D(28, 2, 1995)},
      {D(29, 2, 1996), 0, 1, 0, D(31, 3, 1996)},
      {D(30, 4, 1995), 0, 1, 0, D(31, 5, 1995)},
      {D(15, 4, 1995), 0, 1, 0, D(15, 5, 1995)},
      {D(30, 1, 1995), 0, 1, 0, D(28, 2, 1995)},
      {D(30, 11, 1995), 0, 1, 0, D(31, 12, 1995)},
      {D(31, 8, 1995), 0, 6, 0, D(29, 2, 1996)},
      {D(15, 11, 1995), 0, 2, 0, D(15, 1, 1996)},
      {D(15, 12, 1995), 0, 25, 0, D(15, 1, 1998)},
      {D(29, 2, 1996), 0, 0, 1, D(28, 2, 1997)},
      {D(28, 2, 1995), 0, 0, 1, D(29, 2, 1996)},  // the last day stays the last day
      {D(28, 2, 1996), 0, 0, 1, D(28, 2, 1997)},
      {D(31, 12, 1999), 0, 2, 0, D(29, 2, 2000)},
      {D(31, 12, 1899), 0, 2, 0, D(28, 2, 1900)},
      {D(15, 3, 1995), 0, 0, 0, D(15, 3, 1995)},
      // Days walk over month and year ends.
      {D(28, 2, 1995), 3, 0, 0, D(3, 3, 1995)},
      {D(28, 2, 1996), 1, 0, 0, D(29, 2, 1996)},
      {D(28, 2, 1900), 1, 0, 0, D(1, 3, 1900)},
      {D(28, 2, 2000), 1, 0, 0, D(29, 2, 2000)},
      {D(31, 12, 1995), 1, 0, 0, D(1, 1, 1996)},
      {D(1, 1, 1995), 365, 0, 0, D(1, 1, 1996)},
      {D(1, 1, 1996), 366, 0, 0, D(1, 1, 1997)},
      {D(20, 12, 1995), 14, 0, 0, D(3, 1, 1996)},
      // A day move keeps its day number, but never makes a date like 31 February.
      {D(15, 1, 1995), 20, 1, 0, D(4, 3, 1995)},
      {D(30, 1, 1995), 1, 1, 0, D(28, 2, 1995)},
      {D(28, 2, 1996), 1, 0, 1, D(28, 2, 1997)},
      // Negative amounts move backwards instead of making a day below 1.
      {D(1, 3, 1995), -1, 0, 0, D(28, 2, 1995)},
      {D(31, 3, 1995), 0, -1, 0, D(28, 2, 1995)},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(MoveTrace(c));
    // The move changes its argument in place, so it works on a copy and the const row stays intact
    // for the trace and the comparison.
    TDate d = c.date;
    AddToDate(d, c.days, c.months, c.years);
    EXPECT_EQ(Text(d), Text(c.expected));
  }
}

TEST(PeriodsTest, SubFromDate) {
  // Days come first here too: 31.03.1995 less one day is 30.03., and less one month is 28.02.; the
  // other order would give 27.02. The month-end rule also holds backwards, so subtracting does not
  // simply undo adding: 30.03.1996 less a month is 29.02.1996, but adding a month to that gives
  // 31.03.1996.
  const MoveCase cases[] = {
      {D(1, 3, 1995), 1, 0, 0, D(28, 2, 1995)},    {D(1, 3, 1996), 1, 0, 0, D(29, 2, 1996)},
      {D(1, 3, 1900), 1, 0, 0, D(28, 2, 1900)},    {D(1, 3, 2000), 1, 0, 0, D(29, 2, 2000)},
      {D(1, 1, 1996), 1, 0, 0, D(31, 12, 1995)},   {D(1, 1, 1996), 365, 0, 0, D(1, 1, 1995)},
      {D(3, 1, 1996), 14, 0, 0, D(20, 12, 1995)},  {D(31, 3, 1995), 0, 1, 0, D(28, 2, 1995)},
      {D(15, 1, 1995), 0, 1, 0, D(15, 12, 1994)},  {D(30, 6, 1995), 0, 3, 0, D(31, 3, 1995)},
      {D(31, 5, 1995), 0, 1, 0, D(30, 4, 1995)},   {D(30, 3, 1996), 0, 1, 0, D(29, 2, 1996)},
      {D(15, 2, 1996), 0, 14, 0, D(15, 12, 1994)}, {D(29, 2, 1996), 0, 0, 1, D(28, 2, 1995)},
      {D(28, 2, 1997), 0, 0, 1, D(29, 2, 1996)},   {D(31, 3, 1995), 1, 1, 0, D(28, 2, 1995)},
      {D(28, 2, 1995), -3, 0, 0, D(3, 3, 1995)},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(MoveTrace(c));
    TDate d = c.date;
    SubFromDate(d, c.days, c.months, c.years);
    EXPECT_EQ(Text(d), Text(c.expected));
  }
}

// All three amounts are non-zero, so arithmetic on any part of the empty date would show. The
// second call starts from the result of the first.
TEST(PeriodsTest, MovingLeavesTheEmptyDateEmpty) {
  TDate d = EmptyDate;
  AddToDate(d, 1, 1, 1);
  EXPECT_TRUE(IsEmpty(d));
  SubFromDate(d, 1, 1, 1);
  EXPECT_TRUE(IsEmpty(d));
}

TEST(PeriodsTest, MovingAlwaysGivesACalendarDate) {
  // Every day of a leap year and its neighbours, moved by the amounts the program uses.
  for (TDate d = D(1, 1, 1995); d < D(1, 1, 1998); AddToDate(d, 1, 0, 0)) {
    // Zero is in both lists so that pure day moves and pure month moves are covered as well as
    // mixed ones; the month-end rule depends on that difference. The 20 combinations run from each
    // of 1096 start days.
    for (int days : {0, 1, 30, 45}) {
      for (int months : {0, 1, 3, 6, 12}) {
        SCOPED_TRACE(Text(d) + " by " + std::to_string(days) + "d " + std::to_string(months) + "m");
        // Both moves start from copies, because d also drives the outer loop.
        TDate up = d;
        AddToDate(up, days, months, 0);
        TDate down = d;
        SubFromDate(down, days, months, 0);
        for (const TDate& r : {up, down}) {
          EXPECT_GE(r.month, 1);
          EXPECT_LE(r.month, 12);
          EXPECT_GE(r.day, 1);
          EXPECT_LE(r.day, DaysInMonth(r.month, r.year));
        }
        // With both amounts zero, up and down equal d, so the strict comparisons hold only for a
        // real move.
        if (days > 0 || months > 0) {
          EXPECT_GT(up, d);
          EXPECT_LT(down, d);
        }
      }
    }
  }
}

// The rows follow 360 × years + 30 × months + days, with a 31st at either end counted as the 30th.
// From 31.01. to 28.02.1995 that is 30 + 28 - 30 = 28; from 28.02. to 31.03. it is 30 + 30 - 28 =
// 32. A hundred years would be 36000, beyond 32767, so the result stops there. An empty start date
// gives the same upper limit.
TEST(PeriodsTest, Days360) {
  struct Case {
    TDate from, to;
    int days;
  } const cases[] = {
      {D(31, 1, 1995), D(28, 2, 1995), 28},
      {D(30, 1, 1995), D(31, 1, 1995), 0},
      {D(1, 1, 1995), D(1, 1, 1996), 360},
      {D(1, 1, 1995), D(31, 12, 1995), 359},
      {D(31, 12, 1994), D(31, 12, 1995), 360},
      {D(31, 1, 1995), D(1, 2, 1995), 1},
      {D(30, 3, 1995), D(31, 3, 1995), 0},
      {D(31, 3, 1995), D(30, 4, 1995), 30},
      {D(31, 3, 1995), D(31, 5, 1995), 60},
      // The end of February counts as the day it is.
      {D(1, 2, 1995), D(28, 2, 1995), 27},
      {D(1, 2, 1996), D(29, 2, 1996), 28},
      {D(28, 2, 1995), D(1, 3, 1995), 3},
      {D(28, 2, 1995), D(31, 3, 1995), 32},
      {D(15, 3, 1995), D(15, 3, 1995), 0},
      {D(1, 1, 1996), D(1, 1, 1995), -360},
      {D(15, 12, 1995), D(15, 1, 1996), 30},
      {D(1, 1, 1950), D(1, 1, 2030), 28800},
      // Longer spans than 16 bits can count stop at the limit rather than wrapping.
      {D(1, 1, 1900), D(1, 1, 2000), 32767},
      {D(1, 1, 2000), D(1, 1, 1900), -32768},
      {EmptyDate, D(1, 1, 1995), 32767},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.from) + " - " + Text(c.to));
    EXPECT_EQ(Days360(c.from, c.to), c.days);
  }
}

// Rows such as 02.01. against 01.02. catch a comparison that looks at the day before the month.
// The empty date ranks before a real one, so it is the earlier of the two. Each pair is tried in
// both argument orders, since the answer must not depend on which date comes first.
TEST(PeriodsTest, LaterAndEarlierDate) {
  struct Case {
    TDate a, b, later, earlier;
  } const cases[] = {
      {D(1, 2, 1995), D(31, 1, 1995), D(1, 2, 1995), D(31, 1, 1995)},
      {D(31, 12, 1994), D(1, 1, 1995), D(1, 1, 1995), D(31, 12, 1994)},
      {D(15, 3, 1995), D(15, 3, 1995), D(15, 3, 1995), D(15, 3, 1995)},
      {D(2, 1, 1995), D(1, 2, 1995), D(1, 2, 1995), D(2, 1, 1995)},
      {EmptyDate, D(1, 1, 1995), D(1, 1, 1995), EmptyDate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Text(c.a) + " / " + Text(c.b));
    EXPECT_EQ(Text(LaterDate(c.a, c.b)), Text(c.later));
    EXPECT_EQ(Text(LaterDate(c.b, c.a)), Text(c.later));
    EXPECT_EQ(Text(EarlierDate(c.a, c.b)), Text(c.earlier));
    EXPECT_EQ(Text(EarlierDate(c.b, c.a)), Text(c.earlier));
  }
}

// Shared by the tests of both posting functions. The period is a length in months; the code is
// kFirst, kLast or the number of a day counted from the start of the period. An expected EmptyDate
// means that there is no posting date.
struct PostingCase {
  TDate ref;
  int period, code;
  TDate expected;
};

constexpr int kFirst = kFirstDayOfPeriod;
constexpr int kLast = kLastDayOfPeriod;

TEST(PeriodsTest, NextPostingDate) {
  // The result is strictly later than ref, even when ref is a posting date itself. Day codes count
  // through the months: day 45 of the third quarter is 31 days of July plus 14, so 14.08. For
  // lengths such as 5 or 24 the rows fit stretches counted anew from January of ref's year: with
  // 5, December 1995 belongs to November to March and ends on 31.03.1996; with 24, the stretch
  // starts on 01.01.1995, so the next one starts on 01.01.1997.
  const PostingCase cases[] = {
      {D(15, 2, 1995), 3, kLast, D(31, 3, 1995)},
      // The 45th day of the first quarter is 14 February, already reached; the 45th day
      // of the second quarter is 15 May (April has 30 days), not 14 February moved by
      // three months.
      {D(15, 2, 1995), 3, 45, D(15, 5, 1995)},
      {D(13, 2, 1995), 3, 45, D(14, 2, 1995)},
      {D(14, 5, 1995), 3, 45, D(15, 5, 1995)},
      {D(15, 5, 1995), 3, 45, D(14, 8, 1995)},
      {D(31, 3, 1995), 3, kLast, D(30, 6, 1995)},
      {D(30, 6, 1995), 3, kLast, D(30, 9, 1995)},
      // A reference on the first day of a period.
      {D(1, 4, 1995), 3, kFirst, D(1, 7, 1995)},
      {D(1, 1, 1995), 1, kFirst, D(1, 2, 1995)},
      {D(1, 7, 1995), 6, kFirst, D(1, 1, 1996)},
      {D(1, 1, 1995), 12, kFirst, D(1, 1, 1996)},
      {D(2, 4, 1995), 3, kFirst, D(1, 7, 1995)},
      {D(31, 3, 1995), 3, kFirst, D(1, 4, 1995)},
      // Day codes beyond the period's length mean its last day.
      {D(10, 5, 1995), 12, 400, D(31, 12, 1995)},
      {D(1, 1, 1995), 3, 91, D(31, 3, 1995)},
      {D(1, 1, 1996), 3, 91, D(31, 3, 1996)},
      {D(1, 4, 1995), 3, 92, D(30, 6, 1995)},
      {D(1, 1, 1995), 6, 184, D(30, 6, 1995)},
      {D(1, 1, 1996), 6, 184, D(30, 6, 1996)},
      {D(31, 12, 1995), 12, 366, D(31, 12, 1996)},
      {D(31, 12, 1996), 12, 366, D(31, 12, 1997)},
      {D(15, 2, 1995), 1, 30, D(28, 2, 1995)},
      {D(15, 2, 1996), 1, 31, D(29, 2, 1996)},
      // The n-th day of the next month, even when this month ended before day n.
      {D(28, 2, 1995), 1, 30, D(30, 3, 1995)},
      {D(30, 4, 1995), 1, 30, D(30, 5, 1995)},
      {D(30, 4, 1995), 1, 31, D(31, 5, 1995)},
      {D(15, 1, 1995), 1, 15, D(15, 2, 1995)},
      {D(14, 1, 1995), 1, 15, D(15, 1, 1995)},
      // Month ends and leap years.
      {D(15, 2, 1995), 1, kLast, D(28, 2, 1995)},
      {D(28, 2, 1995), 1, kLast, D(31, 3, 1995)},
      {D(29, 2, 1996), 1, kLast, D(31, 3, 1996)},
      {D(31, 1, 1996), 1, kLast, D(29, 2, 1996)},
      {D(15, 2, 1900), 1, kLast, D(28, 2, 1900)},
      {D(15, 2, 2000), 1, kLast, D(29, 2, 2000)},
      {D(1, 3, 1995), 12, 60, D(29, 2, 1996)},
      {D(28, 2, 1995), 12, 60, D(1, 3, 1995)},
      {D(31, 12, 1995), 6, 60, D(29, 2, 1996)},
      // Across the year end, for every period.
      {D(15, 12, 1995), 1, kFirst, D(1, 1, 1996)},
      {D(31, 12, 1995), 1, kLast, D(31, 1, 1996)},
      {D(20, 12, 1995), 1, 15, D(15, 1, 1996)},
      {D(15, 11, 1995), 3, kFirst, D(1, 1, 1996)},
      {D(31, 12, 1995), 3, kLast, D(31, 3, 1996)},
      {D(15, 12, 1995), 3, 45, D(14, 2, 1996)},
      {D(1, 10, 1995), 6, kLast, D(31, 12, 1995)},
      {D(31, 12, 1995), 6, kLast, D(30, 6, 1996)},
      {D(31, 12, 1995), 6, kFirst, D(1, 1, 1996)},
      {D(31, 12, 1995), 12, kLast, D(31, 12, 1996)},
      {D(30, 12, 1995), 12, kLast, D(31, 12, 1995)},
      {D(31, 12, 1995), 12, 1, D(1, 1, 1996)},
      {D(1, 1, 1995), 12, 1, D(1, 1, 1996)},
      // Other periods post on the first or last day of their stretch of months.
      {D(15, 3, 1995), 2, kFirst, D(1, 5, 1995)},
      {D(15, 3, 1995), 2, 10, D(1, 5, 1995)},
      {D(15, 3, 1995), 2, kLast, D(30, 4, 1995)},
      {D(15, 12, 1995), 5, kLast, D(31, 3, 1996)},
      {D(15, 12, 1995), 24, kFirst, D(1, 1, 1997)},
      // No period, no posting date.
      {D(15, 2, 1995), 0, kLast, EmptyDate},
      {D(15, 2, 1995), -3, kLast, EmptyDate},
      {EmptyDate, 3, kLast, EmptyDate},
  };
  for (const PostingCase& c : cases) {
    SCOPED_TRACE(PeriodTrace(c.ref, c.period, c.code));
    EXPECT_EQ(Text(NextPostingDate(c.ref, c.period, c.code)), Text(c.expected));
  }
}

TEST(PeriodsTest, PrevPostingDate) {
  // The mirror image: the result is strictly earlier than ref. A code too large for one month is
  // cut for that month only, so day 30 before 30.03.1995 is 28.02. Day 60 of the second half-year
  // is 31 + 29, hence 29.08. With period 5, going back from 01.01.1996 takes five months off the
  // January start and gives 01.08.1995.
  const PostingCase cases[] = {
      {D(15, 2, 1995), 3, kLast, D(31, 12, 1994)},  {D(31, 3, 1995), 3, kLast, D(31, 12, 1994)},
      {D(1, 4, 1995), 3, kLast, D(31, 3, 1995)},    {D(1, 4, 1995), 3, kFirst, D(1, 1, 1995)},
      {D(2, 4, 1995), 3, kFirst, D(1, 4, 1995)},    {D(15, 2, 1995), 3, 45, D(14, 2, 1995)},
      {D(14, 2, 1995), 3, 45, D(14, 11, 1994)},     {D(1, 6, 1995), 3, 45, D(15, 5, 1995)},
      {D(16, 5, 1995), 3, 45, D(15, 5, 1995)},      {D(15, 5, 1995), 3, 45, D(14, 2, 1995)},
      {D(15, 1, 1996), 1, kLast, D(31, 12, 1995)},  {D(31, 3, 1996), 1, kLast, D(29, 2, 1996)},
      {D(1, 3, 1995), 1, kLast, D(28, 2, 1995)},    {D(31, 3, 1995), 1, 30, D(30, 3, 1995)},
      {D(30, 3, 1995), 1, 30, D(28, 2, 1995)},      {D(1, 1, 1996), 1, kFirst, D(1, 12, 1995)},
      {D(1, 1, 1996), 3, kFirst, D(1, 10, 1995)},   {D(1, 1, 1996), 6, kLast, D(31, 12, 1995)},
      {D(1, 1, 1996), 6, kFirst, D(1, 7, 1995)},    {D(1, 1, 1996), 12, kFirst, D(1, 1, 1995)},
      {D(15, 6, 1996), 12, kLast, D(31, 12, 1995)}, {D(1, 3, 1996), 12, 60, D(29, 2, 1996)},
      {D(1, 3, 1997), 12, 60, D(29, 2, 1996)},      {D(10, 1, 1996), 6, 60, D(29, 8, 1995)},
      {D(15, 1, 1996), 5, kFirst, D(1, 1, 1996)},   {D(1, 1, 1996), 5, kFirst, D(1, 8, 1995)},
      {D(15, 2, 1995), 0, kLast, EmptyDate},        {EmptyDate, 1, kFirst, EmptyDate},
  };
  for (const PostingCase& c : cases) {
    SCOPED_TRACE(PeriodTrace(c.ref, c.period, c.code));
    EXPECT_EQ(Text(PrevPostingDate(c.ref, c.period, c.code)), Text(c.expected));
  }
}

// The number of the period that holds `d`, counted over all years.
long PeriodNumber(const TDate& d, int period) {
  // Months are numbered from zero, so January opens a new period: for quarters, December 1995
  // gives 23951 / 3 = 7983 and January 1996 gives 23952 / 3 = 7984. This matches calendar periods
  // only when the length divides 12, as the four lengths in the sweep do; with 5 the borders would
  // drift from year to year.
  return (d.year * 12L + d.month - 1) / period;
}

TEST(PeriodsTest, EveryPeriodHasExactlyOnePostingDate) {
  // From every day of eight years (two leap years, 2000 among them) and for the day codes
  // the dialogs allow: the next posting lies in this period or the following one, the one
  // after it in the period after that, and the previous one closes the gap to ref with
  // no posting date in between. Planning from a posting date must never find a second
  // date in the same period.
  const int codes[] = {kFirst, kLast, 1,  2,  15,  28,  29,  30,  31,  45,  59,  60, 61,
                       89,     90,    91, 92, 120, 181, 182, 183, 184, 200, 365, 366};
  for (int period : {1, 3, 6, 12}) {
    for (int code : codes) {
      // The 2922 days include both leap and common Februaries, so codes around 59 to 61, 90 to 92
      // and 181 to 184 meet periods that are just long enough and just too short.
      for (TDate ref = D(1, 1, 1995); ref < D(1, 1, 2003); AddToDate(ref, 1, 0, 0)) {
        const TDate next = NextPostingDate(ref, period, code);
        const TDate prev = PrevPostingDate(ref, period, code);
        const long here = PeriodNumber(ref, period);
        // Next and prev must lie strictly on either side of ref and at most one period away; a
        // further step from each must move exactly one period. The last two terms rule out a
        // skipped date between them. They allow equality, because ref may itself be a posting
        // date: for 15.05.1995, quarterly on day 45, prev is 14.02. and the next date after that
        // is ref again.
        if (next <= ref || prev >= ref || PeriodNumber(next, period) - here > 1 ||
            here - PeriodNumber(prev, period) > 1 ||
            PeriodNumber(NextPostingDate(next, period, code), period) !=
                PeriodNumber(next, period) + 1 ||
            PeriodNumber(PrevPostingDate(prev, period, code), period) !=
                PeriodNumber(prev, period) - 1 ||
            NextPostingDate(prev, period, code) < ref ||
            PrevPostingDate(next, period, code) > ref) {
          ADD_FAILURE() << PeriodTrace(ref, period, code) << ": prev " << Text(prev) << ", next "
                        << Text(next);
          // Leaves only the loop over days, so a broken pair of period and code reports its first
          // bad day and the sweep goes on with the next code.
          break;
        }
      }
    }
  }
}

// Index 0 stands for no period as well as for lengths without an index of their own, such as 2, 24
// or -1, so a caller cannot tell these apart by the result.
TEST(PeriodsTest, PeriodIndex) {
  struct Case {
    int period, index;
  } const cases[] = {{0, 0}, {1, 1}, {3, 2}, {6, 3}, {12, 4}, {2, 0}, {24, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(PeriodIndex(c.period), c.index);
  }
}

// Lengths without their own wording, including 0, fall back to the monthly text, whereas
// PeriodIndex gives them 0 and not the monthly index 1.
TEST(PeriodsTest, PeriodText) {
  struct Case {
    int period;
    const char* plain;
    const char* genitive;
  } const cases[] = {
      {3, "je Quartal", "des Quartals"}, {6, "je Halbjahr", "des Halbjahres"},
      {12, "je Jahr", "des Jahres"},     {1, "je Monat", "des Monats"},
      {0, "je Monat", "des Monats"},     {2, "je Monat", "des Monats"},
      {24, "je Monat", "des Monats"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.period);
    EXPECT_EQ(PeriodText(c.period), c.plain);
    // Leaving out the second argument must mean the same as passing false; only true selects the
    // genitive.
    EXPECT_EQ(PeriodText(c.period, false), c.plain);
    EXPECT_EQ(PeriodText(c.period, true), c.genitive);
  }
}

}  // namespace
}  // namespace base
