/*
 * Pins the limits and the messages of the number checks used on input fields. The first test calls
 * the checks with values on and just beyond their limits, the second compares the messages with
 * the expected German texts, and the third sends typed text through ParseNumber first, because a
 * limit helps only if the parsed value lands on the right side of it.
 */
#include "base/checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/number_parser.h"

namespace base {
namespace {

// name only labels the trace of a failure; passed is the expected verdict.
struct CheckCase {
  const char* name;
  NumberCheck check;
  double value;
  bool passed;
};

TEST(ChecksTest, LimitsAreInclusiveWhereTheMessagesSaySo) {
  // Some limits are one-sided: CheckBelowMillion accepts -5e6 and CheckAtMostTwelve accepts -3.
  // CheckPositiveBelowMillion takes 0 and ends at 999999.99 itself, so 999999.991 already fails.
  // NaN is tried because it compares false with every number: a check written as "fail if below
  // the limit" would let it through.
  const CheckCase cases[] = {
      {"None", CheckNone, -1e300, true},
      {"NotNegative", CheckNotNegative, 0.0, true},
      {"NotNegative", CheckNotNegative, -0.01, false},
      {"Percent", CheckPercent, 0.0, true},
      {"Percent", CheckPercent, 100.0, true},
      {"Percent", CheckPercent, 100.001, false},
      {"Percent", CheckPercent, -0.5, false},
      {"BelowMillion", CheckBelowMillion, 999999.99, true},
      {"BelowMillion", CheckBelowMillion, -5e6, true},
      {"BelowMillion", CheckBelowMillion, 1000000.0, false},
      {"PositiveBelowMillion", CheckPositiveBelowMillion, 0.0, true},
      {"PositiveBelowMillion", CheckPositiveBelowMillion, 999999.99, true},
      {"PositiveBelowMillion", CheckPositiveBelowMillion, -0.01, false},
      {"PositiveBelowMillion", CheckPositiveBelowMillion, 999999.991, false},
      {"AtMostTwelve", CheckAtMostTwelve, 12.0, true},
      {"AtMostTwelve", CheckAtMostTwelve, -3.0, true},
      {"AtMostTwelve", CheckAtMostTwelve, 12.5, false},
      {"BankCode", CheckBankCode, 10000000.0, true},
      {"BankCode", CheckBankCode, 99999999.0, true},
      {"BankCode", CheckBankCode, 1234567.0, false},
      {"BankCode", CheckBankCode, 100000000.0, false},
      {"BankCode", CheckBankCode, -10000000.0, false},
      {"AccountNumber", CheckAccountNumber, 0.0, true},
      {"AccountNumber", CheckAccountNumber, 9999999999999.0, true},
      {"AccountNumber", CheckAccountNumber, 10000000000000.0, false},
      {"AccountNumber", CheckAccountNumber, -1.0, false},
      {"NotNegative", CheckNotNegative, std::nan(""), false},
      {"BankCode", CheckBankCode, std::nan(""), false},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    const CheckResult result = c.check(c.value);
    EXPECT_EQ(result.passed, c.passed);
    // Ties the message to the verdict: it is empty when the value passed and filled when it
    // failed.
    EXPECT_EQ(result.message.empty(), c.passed);
  }
}

TEST(ChecksTest, MessagesAreTheFieldsGermanTexts) {
  // The failing values lie outside the limits, since a passing value gives no message to compare.
  const struct {
    NumberCheck check;
    double failing;
    const char* message;
  } cases[] = {
      {CheckNotNegative, -1, "Negative Zahlangabe unzulässig"},
      {CheckPercent, 101, "Prozentangabe unzulässig"},
      {CheckBelowMillion, 1e6, "Wert kleiner als 1.000.000,00 erwartet!"},
      {CheckPositiveBelowMillion, -1, "Positiver Wert kleiner als 1.000.000,00 erwartet!"},
      {CheckAtMostTwelve, 13, "Wert kleiner oder gleich 12 erwartet!"},
      {CheckBankCode, 1234567, "Als Bankleitzahl ist nur eine positive 8-stellige Zahl zulässig."},
      {CheckAccountNumber, -1,
       "Als Kontonummer ist nur eine positive, maximal 13-stellige Zahl zulässig."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(c.check(c.failing).message, c.message);
  }
  EXPECT_EQ(MissingInputText(), "An dieser Stelle muß etwas eingegeben werden!");
}

// The checks judge what the parser reads from the field, so the limits must hold for the
// typed text, not only for literals.
TEST(ChecksTest, TypedLimitsPass) {
  // Typed numbers use German notation, points between thousands and a comma before the decimals,
  // so this text becomes 999999.99, just inside the limit, and the next one 1000000, just outside.
  EXPECT_TRUE(CheckBelowMillion(ParseNumber("999.999,99", 2).value).passed);
  EXPECT_FALSE(CheckBelowMillion(ParseNumber("1.000.000", 2).value).passed);
  EXPECT_TRUE(CheckBankCode(ParseNumber("10.000.000", 0).value).passed);
  EXPECT_FALSE(CheckBankCode(ParseNumber("1234567", 0).value).passed);
  EXPECT_FALSE(CheckBankCode(ParseNumber("100000000", 0).value).passed);
  // Thirteen digits stay well below 2^53, about 9.0e15, so a double holds the largest account
  // number exactly and no rounding pushes it over the limit.
  EXPECT_TRUE(CheckAccountNumber(ParseNumber("9999999999999", 0).value).passed);
}

}  // namespace
}  // namespace base
