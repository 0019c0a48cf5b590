/*
 * Checks how a period is cut into points and labels for a line chart, how a date moves on by one
 * step, and in which order chart colours are handed out. These are plain calculations, compared
 * with values worked out by hand.
 */
#include "analysis/time_steps.h"

#include <gtest/gtest.h>

#include <vector>

#include "analysis/colour_sequence.h"
#include "chart_fixture.h"

namespace analysistest {
namespace {

using analysis::TimeStep;

TEST(ChooseTimeStepsTest, PointsAndLabelsFollowTheLengthOfThePeriod) {
  struct Case {
    base::TDate from, to;
    int points;
    TimeStep point, label;
  };
  // Both ends count as points: 1995 has 364 / 7 + 1 = 53 weeks, and 1.1.1990 to 1.1.2000 has 10 *
  // 12 + 1 = 121 months. 1995 to 1998 gives 4 * 12 = 48 monthly points.
  const std::vector<Case> cases = {
      // One year: days give 365 points, weeks 53; 53 weekly labels are too many, months 12.
      {Day(1, 1, 1995), Day(31, 12, 1995), 53, TimeStep::kWeek, TimeStep::kMonth},
      // A quarter: 90 days; 13 weekly labels.
      {Day(1, 1, 1995), Day(31, 3, 1995), 90, TimeStep::kDay, TimeStep::kWeek},
      {Day(1, 1, 1995), Day(1, 1, 1995), 1, TimeStep::kDay, TimeStep::kDay},
      // Three calendar years: weeks (157) are too many, months 36; yearly labels.
      {Day(1, 1, 1995), Day(31, 12, 1998), 48, TimeStep::kMonth, TimeStep::kYear},
      {Day(1, 12, 1995), Day(31, 1, 1996), 9, TimeStep::kWeek, TimeStep::kWeek},
      // Twenty years: months (252) give way to years.
      {Day(1, 1, 1990), Day(31, 12, 2010), 21, TimeStep::kYear, TimeStep::kYear},
      {Day(1, 1, 1990), Day(1, 1, 2000), 121, TimeStep::kMonth, TimeStep::kYear},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.from.year) << "-" << int(c.to.year));
    const analysis::TimeSteps steps = analysis::ChooseTimeSteps(c.from, c.to);
    EXPECT_EQ(steps.points, c.points);
    EXPECT_EQ(steps.pointStep, c.point);
    EXPECT_EQ(steps.labelStep, c.label);
  }
}

// The last day of a month leads to the last day of the next, so 28 February goes on to 31 March
// and not to the 28th. A leap day falls back to the 28th in a common year.
TEST(AdvanceByStepTest, MonthsKeepTheEndOfTheMonth) {
  EXPECT_EQ(analysis::AdvanceByStep(Day(31, 1, 1995), TimeStep::kMonth), Day(28, 2, 1995));
  EXPECT_EQ(analysis::AdvanceByStep(Day(28, 2, 1995), TimeStep::kMonth), Day(31, 3, 1995));
  EXPECT_EQ(analysis::AdvanceByStep(Day(29, 12, 1995), TimeStep::kWeek), Day(5, 1, 1996));
  EXPECT_EQ(analysis::AdvanceByStep(Day(29, 2, 1996), TimeStep::kYear), Day(28, 2, 1997));
  // A period that ends before it starts has no points.
  EXPECT_EQ(analysis::CountTimePoints(Day(2, 1, 1995), Day(1, 1, 1995), TimeStep::kDay), 0);
}

// The number given is the colour before the first one, so 8 starts with 9. After 14 the sequence
// goes on with 2, after 6 with 9; that makes 11 colours, and the twelfth call repeats the first.
TEST(ColourSequenceTest, PieAndLineColoursSkipGrayAndWhite) {
  analysis::PieColourSequence fromEight(8);
  std::vector<int> got;
  for (int i = 0; i < 12; ++i) got.push_back(fromEight.Next());
  EXPECT_EQ(got, (std::vector<int>{9, 10, 11, 12, 13, 14, 2, 3, 4, 5, 6, 9}));
  analysis::PieColourSequence fromTwo(2);
  got.clear();
  for (int i = 0; i < 5; ++i) got.push_back(fromTwo.Next());
  EXPECT_EQ(got, (std::vector<int>{3, 4, 5, 6, 9}));
}

TEST(ColourSequenceTest, ColumnColoursRepeatAfterSix) {
  analysis::ColumnColourSequence columns(8);
  std::vector<int> got;
  for (int i = 0; i < 7; ++i) got.push_back(columns.Next());
  EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 1}));
}

}  // namespace
}  // namespace analysistest
