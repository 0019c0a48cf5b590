#pragma once

#include <array>
#include <string_view>

namespace shell {

// Pixel geometry of the month calendar, in its client coordinates. Rectangles are
// given as their corners (left, top) and (right, bottom) with the right and bottom edge
// outside, as the window system counts them.
struct KalRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  constexpr bool Contains(int x, int y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
  friend constexpr bool operator==(const KalRect&, const KalRect&) = default;
};

inline constexpr int kKalWidth = 130;
inline constexpr int kKalHeight = 110;
inline constexpr KalRect kKalLeftArrow{1, 1, 16, 16};
inline constexpr KalRect kKalRightArrow{112, 1, 127, 16};
inline constexpr KalRect kKalDayGrid{5, 29, 123, 120};
inline constexpr int kKalCellWidth = 17;
inline constexpr int kKalCellHeight = 13;
inline constexpr int kKalTitleCentreX = 65;
inline constexpr int kKalTitleTop = 2;
inline constexpr int kKalHeadingTop = 16;

// Month names 1 ... 12 and the weekday headings Monday ... Sunday.
std::string_view KalMonthName(int month);
std::string_view KalWeekdayHeading(int column);
// Anchor x of the heading of weekday column 0 (Monday) ... 6 (Sunday): 14 + 17 x column.
// The heading is centred on it, which puts it over the middle of its column of day cells
// (a heading with its left edge there would stand half a cell too far right).
constexpr int KalHeadingX(int column) {
  return 14 + kKalCellWidth * column;
}

// Top-left corner of the cell of day d (1-based) when the month's first day stands in
// column firstWeekday.
struct KalPoint {
  int x = 0;
  int y = 0;
  friend constexpr bool operator==(const KalPoint&, const KalPoint&) = default;
};
KalPoint KalDayCell(int day, int firstWeekday);
// Column (0 Monday ... 6 Sunday) and row of day d.
int KalDayColumn(int day, int firstWeekday);
int KalDayRow(int day, int firstWeekday);

// The day under a point of the day grid. The answer may lie outside 1 ... days of the
// month (an empty cell); a point outside the grid answers 0 through `inside` = false.
int KalDayAt(int x, int y, int firstWeekday, bool* inside);

}  // namespace shell
