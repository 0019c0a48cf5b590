/*
 * Checks how FormatNumber and FormatMoney turn doubles into German number text, with a comma
 * before the decimals and dots between thousands. Rounding, the sign of values that round to zero,
 * and values that have no digits are covered one after the other. The last test sends the text
 * through ParseNumber, since both sides must agree on the notation.
 */
#include "base/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "base/number_parser.h"

namespace base {
namespace {

TEST(NumberTextTest, GroupsThousandsAndRoundsHalfAwayFromZero) {
  const struct {
    double value;
    int decimals;
    bool thousands;
    const char* text;
  } cases[] = {
      {1234567.891, 2, true, "1.234.567,89"},
      {1234567.891, 2, false, "1234567,89"},
      {-1234567.891, 2, true, "-1.234.567,89"},
      {-1234.5, 2, false, "-1234,50"},
      {-123.0, 2, true, "-123,00"},
      {-123456.0, 0, true, "-123.456"},
      {999.0, 0, true, "999"},
      {1000.0, 0, true, "1.000"},
      {0.0, 2, true, "0,00"},
      {0.5, 0, true, "1"},
      {2.5, 0, true, "3"},
      {-2.5, 0, true, "-3"},
      {2.675, 2, true, "2,68"},  // the double lies just below 2.675
      {1.005, 2, true, "1,01"},  // the same
      {-0.125, 2, true, "-0,13"},
      {0.1 + 0.2, 2, true, "0,30"},
      {999999.995, 2, true, "1.000.000,00"},  // the carry runs into a new group
      {9.96, 1, true, "10,0"},
      {1234.5678, 3, true, "1.234,568"},
      {0.001, 3, true, "0,001"},
      {12.0, 5, false, "12,00000"},
      {1e15, 2, true, "1.000.000.000.000.000,00"},
      {1.5, -1, true, "2"},  // below 0 decimals counts as 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FormatNumber(c.value, c.decimals, c.thousands), c.text);
  }
}

// The sign is decided after rounding: -0.004 becomes 0,00 without a sign, while -0.005 still
// leaves a digit and keeps it.
TEST(NumberTextTest, ZeroAfterRoundingCarriesNoSign) {
  EXPECT_EQ(FormatNumber(-0.004, 2), "0,00");
  EXPECT_EQ(FormatNumber(-0.0, 2), "0,00");
  EXPECT_EQ(FormatNumber(-0.4, 0), "0");
  EXPECT_EQ(FormatNumber(-0.005, 2), "-0,01");
  EXPECT_EQ(FormatMoney(-0.004), "0,00");
}

TEST(NumberTextTest, ValuesWithoutDigitsGiveAnEmptyText) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity(), 2), "");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity(), 2), "");
  EXPECT_EQ(FormatNumber(std::nan(""), 2), "");
  // The largest double still formats: 309 digits in 103 groups.
  const std::string largest = FormatNumber(std::numeric_limits<double>::max(), 0);
  // Between 103 groups stand 102 dots. As 309 divides by three, the first group is a full one.
  EXPECT_EQ(largest.size(), 309u + 102u);
  EXPECT_EQ(largest.substr(0, 8), "179.769.");
}

// A reader writes the accepted value back formatted; reading that text again must give
// the same value.
TEST(NumberTextTest, FormattedAmountsReadBackUnchanged) {
  const double values[] = {0.0,       0.01,       -0.01,       12.34,      -1234.56,
                           999999.99, 1234567.89, -98765432.1, 100000000.0};
  for (const double value : values) {
    for (const bool thousands : {true, false}) {
      const std::string text = FormatNumber(value, 2, thousands);
      SCOPED_TRACE(text);
      const NumberParse back = ParseNumber(text, 2);
      ASSERT_EQ(back.error, NumberError::kNone);
      // Exact equality is fair because the values have at most two decimals, so formatting with
      // two drops nothing.
      EXPECT_EQ(back.value, value);
    }
  }
}

}  // namespace
}  // namespace base
