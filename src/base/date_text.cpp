/*
 * Writes dates and times as text through fixed patterns; a date's parts are printed as stored,
 * without a check that they form a real day.
 */
#include "base/date_text.h"

#include <cstdio>
#include <ctime>

namespace base {

std::string DateText(const TDate& date) {
  return FormatDate(date, DateFormat::kDayMonthYear);
}

std::string TimeText(int hour, int minute) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%2d:%02d", hour, minute);
  return buffer;
}

std::string TimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the caller's own record, whereas localtime would hand out shared storage.
  localtime_r(&now, &local);
  return TimeText(local.tm_hour, local.tm_min);
}

std::string FormatDate(const TDate& date, DateFormat format) {
  const int day = date.day;
  const int month = date.month;
  const int year = date.year;
  // The widths are minimums, not limits: year 12345 prints five digits. The largest field values
  // still fit easily.
  char buffer[32];
  switch (format) {
    case DateFormat::kMonthYear:
      std::snprintf(buffer, sizeof buffer, "%02d/%04d", month, year);
      break;
    case DateFormat::kDayMonthShortYear:
      // The century is lost here: 1905 and 2005 both print "05".
      std::snprintf(buffer, sizeof buffer, "%02d.%02d.%02d", day, month, year % 100);
      break;
    case DateFormat::kMonthShortYear:
      std::snprintf(buffer, sizeof buffer, "%02d/%02d", month, year % 100);
      break;
    case DateFormat::kDayMonthYear:
    default:
      std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d", day, month, year);
      break;
  }
  return buffer;
}

}  // namespace base
