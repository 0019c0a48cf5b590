#include "shell/kal_geometry.h"

namespace shell {

std::string_view KalMonthName(int month) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
      "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
  if (month < 1 || month > 12) return {};
  return kNames[month - 1];
}

std::string_view KalWeekdayHeading(int column) {
  static constexpr std::array<std::string_view, 7> kHeadings = {"Mo", "Di", "Mi", "Do",
                                                                "Fr", "Sa", "So"};
  if (column < 0 || column > 6) return {};
  return kHeadings[column];
}

int KalDayColumn(int day, int firstWeekday) {
  return (day + firstWeekday - 1) % 7;
}

int KalDayRow(int day, int firstWeekday) {
  return (day + firstWeekday - 1) / 7;
}

KalPoint KalDayCell(int day, int firstWeekday) {
  return KalPoint{kKalDayGrid.left + kKalCellWidth * KalDayColumn(day, firstWeekday),
                  kKalDayGrid.top + kKalCellHeight * KalDayRow(day, firstWeekday)};
}

int KalDayAt(int x, int y, int firstWeekday, bool* inside) {
  const bool in = kKalDayGrid.Contains(x, y);
  if (inside != nullptr) *inside = in;
  if (!in) return 0;
  return ((y - kKalDayGrid.top) / kKalCellHeight) * 7 + (x - kKalDayGrid.left) / kKalCellWidth -
         firstWeekday + 1;
}

}  // namespace shell
