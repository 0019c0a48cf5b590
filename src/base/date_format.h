#pragma once

namespace base {

// The form of a date field, passed with every date the program reads or shows. The
// numbers are kept in dialogs and settings, so they never change.
enum class DateFormat {
  kDayMonthYear = 0,       // "TT.MM.JJJJ"
  kMonthYear = 1,          // "MM/JJJJ"
  kDayMonthShortYear = 2,  // "TT.MM.JJ"
  kMonthShortYear = 3      // "MM/JJ"
};

// Formats 1 and 3 have no day.
constexpr bool HasDay(DateFormat format) {
  return format != DateFormat::kMonthYear && format != DateFormat::kMonthShortYear;
}

// Formats 2 and 3 show the year with two digits.
constexpr bool HasShortYear(DateFormat format) {
  return format == DateFormat::kDayMonthShortYear || format == DateFormat::kMonthShortYear;
}

}  // namespace base
