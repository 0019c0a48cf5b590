#include "base/periods.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "base/empty_values.h"

namespace base {
namespace {

// Internal arithmetic runs in 64 bits so that no amount a caller can pass overflows;
// only the final store into TDate narrows (years outside 0..65535 wrap there, which
// never happens for dates the program handles).
using Wide = long long;

Wide FloorDiv(Wide a, Wide b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int MonthLength(Wide month, Wide year) {
  return DaysInMonth(static_cast<int>(month), static_cast<int>(year));
}

TDate MakeDate(Wide day, Wide month, Wide year) {
  return TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
               static_cast<std::uint16_t>(year)};
}

// Brings a month number of any size into 1..12, carrying whole years into `year`.
void NormalizeMonth(Wide& month, Wide& year) {
  const Wide zeroBased = month - 1;
  const Wide carry = FloorDiv(zeroBased, 12);
  year += carry;
  month = zeroBased - carry * 12 + 1;
}

// The day after a move. With days moved, the day that the day walk reached; it can only
// exceed the target month when months or years were moved as well (30 January + 1 day +
// 1 month), and then the month's last day is taken rather than a date like 31 February.
// Without days, the end-of-month rule.
Wide ResultDay(const TDate& old, Wide days, Wide dd, Wide month, Wide year) {
  const Wide target = MonthLength(month, year);
  if (days == 0 && old.day == MonthLength(old.month, old.year)) return target;
  return std::min(dd, target);
}

void MoveForward(TDate& date, Wide days, Wide months, Wide years) {
  Wide dd = date.day + days;
  Wide m = date.month;
  Wide y = date.year;
  while (dd > MonthLength(m, y)) {
    dd -= MonthLength(m, y);
    if (++m > 12) {
      m = 1;
      ++y;
    }
  }
  m += months;
  NormalizeMonth(m, y);
  y += years;
  date = MakeDate(ResultDay(date, days, dd, m, y), m, y);
}

void MoveBackward(TDate& date, Wide days, Wide months, Wide years) {
  Wide dd = date.day - days;
  Wide m = date.month;
  Wide y = date.year;
  while (dd < 1) {
    if (--m < 1) {
      m = 12;
      --y;
    }
    dd += MonthLength(m, y);
  }
  m -= months;
  NormalizeMonth(m, y);
  y -= years;
  date = MakeDate(ResultDay(date, days, dd, m, y), m, y);
}

// Splits a signed move into its forward and backward parts, so that a negative amount
// passed by mistake moves the date the other way instead of producing a day below 1.
void Move(TDate& date, Wide days, Wide months, Wide years) {
  const Wide fd = std::max<Wide>(days, 0), fm = std::max<Wide>(months, 0),
             fy = std::max<Wide>(years, 0);
  const Wide bd = std::max<Wide>(-days, 0), bm = std::max<Wide>(-months, 0),
             by = std::max<Wide>(-years, 0);
  const bool anyBackward = bd > 0 || bm > 0 || by > 0;
  const bool anyForward = fd > 0 || fm > 0 || fy > 0;
  if (anyForward || !anyBackward) MoveForward(date, fd, fm, fy);
  if (anyBackward) MoveBackward(date, bd, bm, by);
}

// The posting date inside period number `index` of the grid of `period`-month periods
// that starts in January of `year`. Index 1 is the period holding January; indexes
// below 1 or beyond the year's last period name the periods of the neighbouring years.
// The result always lies inside that period.
TDate PostingDateOfPeriod(Wide year, Wide index, int period, int dayCode) {
  Wide firstMonth = (index - 1) * period + 1;
  Wide firstYear = year;
  NormalizeMonth(firstMonth, firstYear);

  if (dayCode == kLastDayOfPeriod) {
    Wide lastMonth = firstMonth + period - 1;
    Wide lastYear = firstYear;
    NormalizeMonth(lastMonth, lastYear);
    return MakeDate(MonthLength(lastMonth, lastYear), lastMonth, lastYear);
  }

  TDate result = MakeDate(1, firstMonth, firstYear);
  if (dayCode < 1) return result;  // kFirstDayOfPeriod

  const int y = static_cast<int>(firstYear);
  const int m = static_cast<int>(firstMonth);
  int length = 0;
  switch (period) {
    case 1:
      result.day = static_cast<std::uint8_t>(std::min(dayCode, DaysInMonth(m, y)));
      return result;
    case 3:
      length = DaysInQuarter((m + 2) / 3, y);
      break;
    case 6:
      length = DaysInHalfYear((m + 5) / 6, y);
      break;
    case 12:
      length = DaysInYear(y);
      break;
    default:
      return result;
  }
  // Straight to the day walk: the first day of a period in the year 100 equals EmptyDate,
  // which the public AddToDate would leave alone.
  MoveForward(result, std::min(dayCode, length) - 1, 0, 0);
  return result;
}

// The number (1-based, from January) of the period that holds `month`.
Wide PeriodOfMonth(int month, int period) {
  return FloorDiv(Wide{month} + period - 1, period);
}

}  // namespace

int DaysInMonth(int month, int year) {
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 2:
      return 28 + (year % 4 == 0 ? 1 : 0) - (year % 100 == 0 ? 1 : 0) + (year % 400 == 0 ? 1 : 0);
    default:
      return 30;
  }
}

int DaysInQuarter(int quarter, int year) {
  if (quarter == 1) return DaysInMonth(2, year) + 62;
  if (quarter == 2) return 91;
  return 92;
}

int DaysInHalfYear(int half, int year) {
  if (half == 1) return DaysInMonth(2, year) + 153;
  return 184;
}

int DaysInYear(int year) {
  return DaysInMonth(2, year) + 337;
}

void AddToDate(TDate& date, int days, int months, int years) {
  if (IsEmpty(date)) return;
  Move(date, days, months, years);
}

void SubFromDate(TDate& date, int days, int months, int years) {
  if (IsEmpty(date)) return;
  Move(date, -Wide{days}, -Wide{months}, -Wide{years});
}

std::int16_t Days360(const TDate& from, const TDate& to) {
  const std::int32_t days =
      (std::int32_t{to.year} - from.year) * 360 + (std::int32_t{to.month} - from.month) * 30 +
      std::min<std::int32_t>(to.day, 30) - std::min<std::int32_t>(from.day, 30);
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(
      days, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

TDate LaterDate(const TDate& a, const TDate& b) {
  return a >= b ? a : b;
}

TDate EarlierDate(const TDate& a, const TDate& b) {
  return a <= b ? a : b;
}

TDate NextPostingDate(const TDate& ref, int period, int dayCode) {
  if (period <= 0 || IsEmpty(ref)) return EmptyDate;
  const Wide k = PeriodOfMonth(ref.month, period);
  const TDate inThisPeriod = PostingDateOfPeriod(ref.year, k, period, dayCode);
  if (inThisPeriod > ref) return inThisPeriod;
  // The posting day of the next period itself, not this one shifted by `period` months:
  // a month shift keeps the calendar day (14 February -> 14 May), while the 45th day of
  // the second quarter is 15 May, so planning again from 14 May would post twice.
  return PostingDateOfPeriod(ref.year, k + 1, period, dayCode);
}

TDate PrevPostingDate(const TDate& ref, int period, int dayCode) {
  if (period <= 0 || IsEmpty(ref)) return EmptyDate;
  const Wide k = PeriodOfMonth(ref.month, period);
  const TDate inThisPeriod = PostingDateOfPeriod(ref.year, k, period, dayCode);
  if (inThisPeriod < ref) return inThisPeriod;
  return PostingDateOfPeriod(ref.year, k - 1, period, dayCode);
}

int PeriodIndex(int period) {
  switch (period) {
    case 1:
      return 1;
    case 3:
      return 2;
    case 6:
      return 3;
    case 12:
      return 4;
    default:
      return 0;
  }
}

std::string_view PeriodText(int period, bool genitive) {
  switch (period) {
    case 3:
      return genitive ? "des Quartals" : "je Quartal";
    case 6:
      return genitive ? "des Halbjahres" : "je Halbjahr";
    case 12:
      return genitive ? "des Jahres" : "je Jahr";
    default:
      return genitive ? "des Monats" : "je Monat";
  }
}

}  // namespace base
