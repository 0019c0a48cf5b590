#pragma once

#include <string>
#include <string_view>

namespace base {

// The limit checks of the number fields. A check answers whether the value passes and,
// when it does not, the German message the reader shows in its "Fehler" box. The checks
// compare the value as parsed: "999999,99" passes BelowMillion, "999999,991" does not.
struct CheckResult {
  bool passed = true;
  std::string_view message;  // empty when passed; static text, UTF-8
};

// What a number reader takes as its check.
using NumberCheck = CheckResult (*)(double value);

CheckResult CheckNone(double value);                  // everything
CheckResult CheckNotNegative(double value);           // x >= 0
CheckResult CheckPercent(double value);               // 0 <= x <= 100
CheckResult CheckBelowMillion(double value);          // x <= 999999.99
CheckResult CheckPositiveBelowMillion(double value);  // 0 <= x <= 999999.99
CheckResult CheckAtMostTwelve(double value);          // x <= 12
CheckResult CheckBankCode(double value);              // 10000000 <= x < 100000000
CheckResult CheckAccountNumber(double value);         // 0 <= x < 10000000000000

// The text of the "Fehlende Eingabe" box that a required field shows when left empty:
// "An dieser Stelle muß etwas eingegeben werden!"
std::string MissingInputText();

}  // namespace base
