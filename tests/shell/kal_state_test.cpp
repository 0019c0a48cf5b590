/*
 * Checks the calendar's date state: keys move the day, carry over into the neighbouring month or
 * year and report how much has changed. The state holds the first weekday and the length of its
 * month next to the date, and both must be renewed with each change of month because the grid is
 * drawn from them. FirstWeekday computes the column directly from month and year and serves as the
 * reference.
 */
#include "shell/kal_state.h"

#include <gtest/gtest.h>

#include "shell/kal_geometry.h"

namespace shell {
namespace {

TEST(KalFirstWeekdayTest, CountsFromTheMondayOfJanuary1900) {
  struct Case {
    int month, year, column;
  };
  // Two cases by hand: January and February 1900 have 31 + 28 = 59 days, and 59 mod 7 = 3 is
  // Thursday. January 1899 lies 365 days before the reference, and -365 must wrap to column 6, not
  // to -1.
  const Case cases[] = {
      {1, 1900, 0},                 // a Monday
      {3, 1900, 3},                 // 1900 is no leap year: 1 March 1900 was a Thursday
      {1, 2000, 5},                 // Saturday
      {3, 2000, 2},                 // 2000 is a leap year: Wednesday
      {2, 1995, 2},                 // Wednesday
      {12, 1999, 2}, {9, 2024, 6},  // Sunday
      {1, 1899, 6},                 // before the reference: Sunday
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.month) + "/" + std::to_string(c.year));
    EXPECT_EQ(FirstWeekday(c.month, c.year), c.column);
  }
}

TEST(KalStateTest, PageDownKeepsTheDayWithinTheMonthsLength) {
  TKalState s = TKalState::For(base::TDate{31, 1, 1995});
  EXPECT_EQ(s.ApplyKey(KalKey::PageDown), KalChange::Month);
  EXPECT_EQ(s.Date(), (base::TDate{28, 2, 1995}));
  s.ApplyKey(KalKey::PageDown);
  // The day cut to 28 stays 28; the state does not remember that the walk began on a 31st.
  EXPECT_EQ(s.Date(), (base::TDate{28, 3, 1995}));
  EXPECT_EQ(s.firstWeekday, FirstWeekday(3, 1995));
  s.ApplyKey(KalKey::PageUp);
  EXPECT_EQ(s.Date(), (base::TDate{28, 2, 1995}));
}

TEST(KalStateTest, RightOnNewYearsEveCrossesIntoJanuary2000) {
  TKalState s = TKalState::For(base::TDate{31, 12, 1999});
  EXPECT_EQ(s.ApplyKey(KalKey::Right), KalChange::Month);
  EXPECT_EQ(s.Date(), (base::TDate{1, 1, 2000}));
  // December 1999 starts in column 2 and has 31 days, so January starts in (2 + 31) mod 7 = 5.
  EXPECT_EQ(s.firstWeekday, 5);
  EXPECT_EQ(KalDayColumn(1, s.firstWeekday), 5);  // the Saturday column
  EXPECT_EQ(KalWeekdayHeading(KalDayColumn(1, s.firstWeekday)), "Sa");
  EXPECT_EQ(s.daysOfMonth, 31);
}

TEST(KalStateTest, KeyMovesAcrossMonthEnds) {
  struct Case {
    const char* name;
    base::TDate start;
    KalKey key;
    base::TDate expected;
  };
  // Leaving a month upwards adds the length of the month entered: 3 - 7 = -4, and -4 + 29 = 25
  // February 1996. Leaving it downwards subtracts the length of the month left: 28 + 7 - 28 = 7
  // March.
  const Case cases[] = {
      {"Up on day 3 goes to 3 - 7 + days of February 1996",
       {3, 3, 1996},
       KalKey::Up,
       {25, 2, 1996}},
      {"Up on day 3 of January", {3, 1, 1995}, KalKey::Up, {27, 12, 1994}},
      {"Down past the end", {28, 2, 1995}, KalKey::Down, {7, 3, 1995}},
      {"Left on the first of March in a leap year", {1, 3, 2000}, KalKey::Left, {29, 2, 2000}},
      {"Left on the first of March 1900", {1, 3, 1900}, KalKey::Left, {28, 2, 1900}},
      {"Home", {17, 6, 1995}, KalKey::Home, {1, 6, 1995}},
      {"End", {17, 6, 1995}, KalKey::End, {30, 6, 1995}},
      {"Down inside the month", {1, 6, 1995}, KalKey::Down, {8, 6, 1995}},
      {"PageUp from March 31 to February", {31, 3, 1996}, KalKey::PageUp, {29, 2, 1996}},
      {"PageUp across the year", {15, 1, 1995}, KalKey::PageUp, {15, 12, 1994}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKalState s = TKalState::For(c.start);
    s.ApplyKey(c.key);
    EXPECT_EQ(s.Date(), c.expected);
    EXPECT_EQ(s.firstWeekday, FirstWeekday(s.month, s.year));
    EXPECT_EQ(s.daysOfMonth, DaysOfMonth(s.month, s.year));
  }
}

TEST(KalStateTest, MovesInsideTheMonthOnlyRedrawTwoCells) {
  TKalState s = TKalState::For(base::TDate{10, 5, 1995});
  EXPECT_EQ(s.MoveBy(1), KalChange::Day);
  EXPECT_EQ(s.MoveBy(0), KalChange::None);
  EXPECT_EQ(s.ApplyKey(KalKey::Home), KalChange::Day);
  // The first Home went from day 11 to day 1; the second finds the day there already and reports
  // that nothing needs drawing.
  EXPECT_EQ(s.ApplyKey(KalKey::Home), KalChange::None);
}

// The first weekday is carried along incrementally; a long walk in both directions must
// agree with the direct count at every month.
TEST(KalStateTest, IncrementalFirstWeekdayAgreesWithTheDirectCountOver40Years) {
  TKalState s = TKalState::For(base::TDate{31, 1, 1980});
  // 480 months are 40 years, so the walk ends in January 2020. A wrong step would carry into the
  // months after it, hence the ASSERT, which stops at the first.
  for (int i = 0; i < 480; ++i) {
    s.ApplyKey(KalKey::PageDown);
    ASSERT_EQ(s.firstWeekday, FirstWeekday(s.month, s.year)) << s.month << "/" << s.year;
  }
  EXPECT_EQ(s.year, 2020);
  for (int i = 0; i < 480; ++i) {
    s.ApplyKey(KalKey::PageUp);
    ASSERT_EQ(s.firstWeekday, FirstWeekday(s.month, s.year)) << s.month << "/" << s.year;
  }
  EXPECT_EQ(s.year, 1980);
  EXPECT_EQ(s.month, 1);
}

TEST(KalStateTest, ForClampsADayBeyondTheMonth) {
  const TKalState s = TKalState::For(base::TDate{31, 2, 1995});
  EXPECT_EQ(s.day, 28);
  EXPECT_FALSE(s.leftPressed);
  EXPECT_FALSE(s.rightPressed);
}

}  // namespace
}  // namespace shell
