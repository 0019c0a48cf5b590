#pragma once

#include "base/date.h"

namespace shell {

// The keys the month calendar answers, as the date field's button passes them on.
enum class KalKey { PageUp, PageDown, End, Home, Left, Up, Right, Down };

// What a change did to the calendar, so the window repaints no more than it must.
enum class KalChange {
  None,   // nothing moved
  Day,    // another day of the same month: the old and the new cell are redrawn
  Month,  // another month: the whole window is repainted
};

// Days of `month` (1 ... 12) in `year` by the Gregorian rule.
int DaysOfMonth(int month, int year);

// Column of the first day of the month: 0 Monday ... 6 Sunday. Counted as days from
// 1 January 1900 (a Monday) to the first of the month, modulo 7.
int FirstWeekday(int month, int year);

// The month calendar's selection and month, kept apart from the window so the month
// arithmetic can be checked on its own. First weekday and days of the month are
// carried along incrementally while the month changes, exactly as the window shows them.
struct TKalState {
  int day = 1;
  int month = 1;
  int year = 1900;
  int firstWeekday = 0;
  int daysOfMonth = 31;
  bool leftPressed = false;
  bool rightPressed = false;

  // The state showing the month of `date` with its day selected.
  static TKalState For(const base::TDate& date);

  base::TDate Date() const;

  // Moves the selection by k days (negative backwards), crossing month and year ends.
  KalChange MoveBy(int k);
  // Goes one month forward (s = +1) or back (s = -1) and selects target day t: t <= 0
  // counts back from the end of the new month, t beyond its length selects its last day.
  KalChange ChangeMonth(int s, int t);
  KalChange ApplyKey(KalKey key);
};

}  // namespace shell
