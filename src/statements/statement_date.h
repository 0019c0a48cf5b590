#pragma once

// Calendar dates of the statement files, checked: a day the month does not have is a
// fault of the file, not a date to be moved.

#include <optional>
#include <string_view>

#include "base/date.h"

namespace statements {

std::optional<base::TDate> MakeDate(int day, int month, int year);

// YYMMDD of MT940: years 70 ... 99 are 19xx, 00 ... 69 are 20xx.
std::optional<base::TDate> ParseYyMmDd(std::string_view text);

// YYYY-MM-DD of ISO 8601 (camt); a time after the date ("T10:00:00") is ignored.
std::optional<base::TDate> ParseIsoDate(std::string_view text);

}  // namespace statements
