/*
 * Checks the calendar's grid arithmetic in both directions, from a day to its cell and from a
 * point back to the day. Columns start at x = 5 and are 17 apart, rows start at y = 29 and are 13
 * apart, and column 0 is Monday.
 */
#include "shell/kal_geometry.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(KalGeometryTest, DayCellsFollowTheFirstWeekday) {
  // January 2000 starts on a Saturday (column 5).
  EXPECT_EQ(KalDayCell(1, 5), (KalPoint{5 + 17 * 5, 29}));
  EXPECT_EQ(KalDayCell(2, 5), (KalPoint{5 + 17 * 6, 29}));
  EXPECT_EQ(KalDayCell(3, 5), (KalPoint{5, 29 + 13}));
  EXPECT_EQ(KalDayCell(31, 5), (KalPoint{5, 29 + 13 * 5}));  // the sixth row
  // The 6 empty cells before day 1 push day 31 to cell 30 + 6 = 36, and 36 / 7 is row 5.
  EXPECT_EQ(KalDayRow(31, 6), 5);
  EXPECT_EQ(KalDayCell(1, 0), (KalPoint{5, 29}));
}

TEST(KalGeometryTest, DayAtAPointInvertsTheCells) {
  for (int first = 0; first < 7; ++first) {
    for (int day = 1; day <= 31; ++day) {
      const KalPoint p = KalDayCell(day, first);
      bool inside = false;
      ASSERT_EQ(KalDayAt(p.x, p.y, first, &inside), day);
      ASSERT_TRUE(inside);
      ASSERT_EQ(KalDayAt(p.x + 15, p.y + 12, first, &inside), day);
    }
  }
}

TEST(KalGeometryTest, PointsBeforeDayOneAndOutsideTheGrid) {
  bool inside = false;
  // The first cell of a month that starts on a Saturday is an empty cell.
  EXPECT_LT(KalDayAt(6, 30, 5, &inside), 1);
  // The flag tells that the point is on the grid, not that it hits a day, so a caller has to check
  // the day as well.
  EXPECT_TRUE(inside);
  EXPECT_EQ(KalDayAt(4, 30, 0, &inside), 0);
  EXPECT_FALSE(inside);
  EXPECT_EQ(KalDayAt(50, 28, 0, &inside), 0);
  EXPECT_FALSE(inside);
  // The last column starts at 5 + 17 * 6 = 107. Its pixel 122 still counts, as the loop above
  // shows with + 15, and 123 no longer does.
  EXPECT_EQ(KalDayAt(123, 50, 0, &inside), 0);
  EXPECT_FALSE(inside);
  EXPECT_TRUE(kKalLeftArrow.Contains(1, 1));
  EXPECT_FALSE(kKalLeftArrow.Contains(16, 5));
  EXPECT_TRUE(kKalRightArrow.Contains(126, 15));
}

TEST(KalGeometryTest, NamesAndHeadings) {
  EXPECT_EQ(KalMonthName(3), "März");
  EXPECT_EQ(KalMonthName(12), "Dezember");
  EXPECT_EQ(KalMonthName(13), "");
  EXPECT_EQ(KalWeekdayHeading(0), "Mo");
  EXPECT_EQ(KalWeekdayHeading(6), "So");
  EXPECT_EQ(KalHeadingX(0), 14);
  EXPECT_EQ(KalHeadingX(6), 116);
}

}  // namespace
}  // namespace shell
