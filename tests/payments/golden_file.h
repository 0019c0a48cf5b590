#pragma once

// The golden-file helper moved to tests/support/golden_file.h, which the charts share;
// this name stays for the tests that include it from here.

#include "support/golden_file.h"

namespace paymentstest {
using testsupport::GoldenLines;
using testsupport::SplitLines;
}  // namespace paymentstest
