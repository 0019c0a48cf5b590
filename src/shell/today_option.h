#pragma once

#include <optional>
#include <string_view>

#include "base/date.h"

namespace shell {

// The date the first command-line parameter sets as `Today`: when it begins with "-d:",
// the rest (at most its first 64 characters) read as "TT.MM.JJ" with a two- or
// four-digit year. nullopt when the parameter is something else, does not parse, or is
// "-d:" with nothing behind it (the system date is meant then, not day 1 of year 1).
std::optional<base::TDate> TodayFromOption(std::string_view firstParameter);

// `Today` for a command line: the option's date, else the system date.
base::TDate TodayFromCommandLine(int argc, const char* const* argv, base::TDate systemDate);

}  // namespace shell
