/*
 * Checks date comparison and packing, the marker values that stand for an empty field, and powers
 * with whole exponents.
 */
#include "base/empty_values.h"

#include <gtest/gtest.h>

#include <cstring>

namespace base {
namespace {

TEST(TDateTest, ComparesYearThenMonthThenDay) {
  EXPECT_LT((TDate{31, 12, 1994}), (TDate{1, 1, 1995}));
  EXPECT_LT((TDate{31, 1, 1995}), (TDate{1, 2, 1995}));
  // Year, month and day are packed from the high end down: 1995 is 0x07CB, then month 02, then day
  // 01.
  EXPECT_EQ((TDate{1, 2, 1995}).Packed(), 0x07CB0201u);
  EXPECT_EQ((TDate{1, 1, 100}), EmptyDate);
}

TEST(EmptyValuesTest, SignOperationsKeepTheEmptyDouble) {
  // The marker is a negative number, so a plain sign change would turn it into an ordinary amount.
  EXPECT_EQ(AbsKeepEmpty(EmptyDouble), EmptyDouble);
  EXPECT_EQ(NegateKeepEmpty(EmptyDouble), EmptyDouble);
  EXPECT_EQ(AbsKeepEmpty(-2.5), 2.5);
  EXPECT_EQ(NegateKeepEmpty(2.5), -2.5);
  double v = 1.0;
  SetEmpty(v);
  EXPECT_TRUE(IsEmpty(v));
  std::int16_t s = 5;
  SetEmpty(s);
  EXPECT_EQ(s, -32768);
  EXPECT_TRUE(IsEmptyLong(static_cast<std::int32_t>(0x80000000u)));
}

TEST(EmptyValuesTest, WholeNumberPower) {
  EXPECT_EQ(PowerInt(1.05, 0), 1.0);
  EXPECT_DOUBLE_EQ(PowerInt(1.05, 2), 1.1025);
  EXPECT_DOUBLE_EQ(PowerInt(2.0, -2), 0.25);
}

}  // namespace
}  // namespace base
