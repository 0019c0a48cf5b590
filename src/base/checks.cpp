#include "base/checks.h"

#include "base/string_table.h"

namespace base {
namespace {

constexpr int kMissingInput = 26;

// The upper limit the million checks name: "kleiner als 1.000.000,00" means at most
// the largest amount with two decimals below it.
constexpr double kBelowMillion = 999999.99;

// A NaN fails every check below, since every comparison with it is false.
CheckResult Answer(bool passed, std::string_view message) {
  return passed ? CheckResult{} : CheckResult{false, message};
}

}  // namespace

CheckResult CheckNone(double) {
  return {};
}

CheckResult CheckNotNegative(double value) {
  return Answer(value >= 0, "Negative Zahlangabe unzulässig");
}

CheckResult CheckPercent(double value) {
  return Answer(value >= 0 && value <= 100, "Prozentangabe unzulässig");
}

CheckResult CheckBelowMillion(double value) {
  return Answer(value <= kBelowMillion, "Wert kleiner als 1.000.000,00 erwartet!");
}

CheckResult CheckPositiveBelowMillion(double value) {
  return Answer(value >= 0 && value <= kBelowMillion,
                "Positiver Wert kleiner als 1.000.000,00 erwartet!");
}

CheckResult CheckAtMostTwelve(double value) {
  return Answer(value <= 12, "Wert kleiner oder gleich 12 erwartet!");
}

CheckResult CheckBankCode(double value) {
  return Answer(value >= 10000000.0 && value < 100000000.0,
                "Als Bankleitzahl ist nur eine positive 8-stellige Zahl zulässig.");
}

CheckResult CheckAccountNumber(double value) {
  return Answer(value >= 0 && value < 10000000000000.0,
                "Als Kontonummer ist nur eine positive, maximal 13-stellige Zahl zulässig.");
}

std::string MissingInputText() {
  return StringText(kMissingInput);
}

}  // namespace base
