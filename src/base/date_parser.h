#pragma once

#include <string>
#include <string_view>

#include "base/date.h"
#include "base/date_format.h"

namespace base {

// Kinds of date input errors. The numbers are those the error texts are chosen by.
enum class DateError {
  kNone = 0,
  kDay = 1,        // day below 1 or beyond the days of the month
  kMonth = 2,      // month not in 1 ... 12
  kYear = 3,       // year missing or beyond 2999
  kSeparator = 4,  // a wrong character where "." (or "/") belongs
  kTrailing = 5    // characters left after the year
};

struct DateParse {
  // Starts as day 1, month 1, year 1 and keeps that after an error or for an empty text.
  TDate date{1, 1, 1};
  DateError error = DateError::kNone;
  // 1-based position of the error in the text as given (leading blanks counted): the
  // first character of the faulty day, month or year, the wrong separator or the first
  // character left over; one past the end when the text stops early. 0 without error.
  // Every character before it is ASCII, so a dialog selects from position - 1 (0-based).
  int position = 0;
};

// Years written below 100 are taken as the nearest century's: 0 ... 49 as 2000 ... 2049,
// 50 ... 99 as 1950 ... 1999. This keeps a date that FormatDate wrote with a two-digit year
// readable as the same date.
constexpr int kTwoDigitYearPivot = 50;

// Reads a date in the form of `format`: "T.M.J" for formats 0 and 2, "M/J" or "M.J" for
// formats 1 and 3; the parts are runs of digits of any length, and the year may have two
// or four digits in every format. Blanks at both ends are ignored; an empty text answers
// no error and the start date (readers test for empty input before they parse).
// Examples: "29.02.1996" -> 29.2.1996, "31.12.99" -> 31.12.1999, "1.1.3000" -> error 3.
DateParse ParseDate(std::string_view text, DateFormat format);

// The German error text for `error` in a field of `format`, shown under the caption
// DateErrorCaption(). Empty for kNone.
std::string DateErrorText(DateError error, DateFormat format);

// "Falsche Datumeingabe!"
std::string DateErrorCaption();

// The form of `format` as the error texts name it, e.g. "'TT.MM.JJJJ'. Das Jahr darf auch
// 2-stellig angegeben werden."
std::string DateFormatForm(DateFormat format);

}  // namespace base
