#include "ledger/run/round_cents.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
  double in;
  double out;
};

// Exact halves of the scaled value go to the even pfennig; everything else to the nearest.
TEST(RoundCentsTest, HalvesGoToTheEvenPfennig) {
  const Case cases[] = {
      {0.005, 0.00},      {-0.005, 0.00},        {0.015, 0.02},
      {-0.015, -0.02},    {0.025, 0.02},         {0.035, 0.04},
      {0.0694444, 0.07},  {-66.6666667, -66.67}, {60.0, 60.00},
      {12.345678, 12.35}, {-4.0, -4.00},         {1234567.891, 1234567.89},
      {0.004999, 0.0},    {2.5e-3, 0.0},         {1e9 + 0.125, 1e9 + 0.12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_DOUBLE_EQ(ledger::RoundCents(c.in), c.out);
  }
}

TEST(RoundCentsTest, NothingLeftIsPlainZeroNotMinusZero) {
  for (const double in : {-0.005, -0.001, -0.0}) {
    SCOPED_TRACE(in);
    const double out = ledger::RoundCents(in);
    EXPECT_EQ(out, 0.0);
    EXPECT_FALSE(std::signbit(out));
  }
}

}  // namespace
