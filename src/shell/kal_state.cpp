/*
 * Keeps the selected day, the month's length and its first weekday consistent while the calendar
 * moves. TKalState::For computes them from a date; after that ApplyKey turns keys into MoveBy or
 * ChangeMonth, and MoveBy hands over to ChangeMonth when the day leaves the month. The KalChange
 * answered tells the caller how much has changed.
 */
#include "shell/kal_state.h"

#include "base/periods.h"

namespace shell {
namespace {

int DaysOfYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 366 : 365;
}

}  // namespace

int DaysOfMonth(int month, int year) {
  if (month < 1 || month > 12) return 31;
  return base::DaysInMonth(month, year);
}

int FirstWeekday(int month, int year) {
  long long days = 0;
  if (year >= 1900) {
    for (int y = 1900; y < year; ++y) days += DaysOfYear(y);
  } else {
    for (int y = year; y < 1900; ++y) days -= DaysOfYear(y);
  }
  for (int m = 1; m < month; ++m) days += DaysOfMonth(m, year);
  // The remainder keeps the sign of days, so years before 1900 need the correction: January 1899
  // gives -365 % 7 = -1, which becomes 6, a Sunday.
  const int column = static_cast<int>(days % 7);
  return column < 0 ? column + 7 : column;
}

TKalState TKalState::For(const base::TDate& date) {
  TKalState s;
  s.month = date.month;
  s.year = date.year;
  s.daysOfMonth = DaysOfMonth(s.month, s.year);
  s.firstWeekday = FirstWeekday(s.month, s.year);
  s.day = date.day < 1 ? 1 : (date.day > s.daysOfMonth ? s.daysOfMonth : date.day);
  return s;
}

base::TDate TKalState::Date() const {
  return base::TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
                     static_cast<std::uint16_t>(year)};
}

KalChange TKalState::MoveBy(int k) {
  const int n = day + k;
  if (n >= 1 && n <= daysOfMonth) {
    if (n == day) return KalChange::None;
    day = n;
    return KalChange::Day;
  }
  // The surplus becomes the target day: 28 + 7 in a month of 31 days is 35, so day 4 of the next
  // month. Backwards, 3 - 7 = -4 is passed on and counts from the end of the previous month, day
  // 26 if it has 30.
  if (n > daysOfMonth) return ChangeMonth(+1, n - daysOfMonth);
  return ChangeMonth(-1, n);
}

KalChange TKalState::ChangeMonth(int s, int t) {
  // Going forward shifts the first weekday by the length of the month being left, so that length
  // is saved before it is overwritten; going back uses the new month's length.
  const int oldDays = daysOfMonth;
  month += s;
  if (month < 1) {
    month = 12;
    --year;
  } else if (month > 12) {
    month = 1;
    ++year;
  }
  const int newDays = DaysOfMonth(month, year);
  if (s < 0) {
    firstWeekday -= newDays % 7;
    if (firstWeekday < 0) firstWeekday += 7;
  } else {
    firstWeekday = (firstWeekday + oldDays) % 7;
  }
  daysOfMonth = newDays;
  day = t;
  if (t <= 0) day = daysOfMonth + t;
  if (t > daysOfMonth) day = daysOfMonth;
  // A move of more than a month back (t below minus the month's length) cannot come from
  // the keys or the mouse; keep the day valid all the same.
  if (day < 1) day = 1;
  return KalChange::Month;
}

KalChange TKalState::ApplyKey(KalKey key) {
  switch (key) {
    case KalKey::PageUp:
      return ChangeMonth(-1, day);
    case KalKey::PageDown:
      return ChangeMonth(+1, day);
    case KalKey::End:
      return MoveBy(daysOfMonth - day);
    case KalKey::Home:
      return MoveBy(1 - day);
    case KalKey::Left:
      return MoveBy(-1);
    case KalKey::Right:
      return MoveBy(+1);
    case KalKey::Up:
      return MoveBy(-7);
    case KalKey::Down:
      return MoveBy(+7);
  }
  return KalChange::None;
}

}  // namespace shell
