#include "planning/forecast_report.h"

#include <algorithm>
#include <map>

#include "base/empty_values.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/database.h"
#include "store/db_cursor.h"

namespace planning {

namespace {

struct Point {
  base::TDate date;
  std::int32_t index = 0;
  std::int32_t account = 0;
  double balance = 0.0;
};

base::TDate YearEnd(int year) {
  return base::TDate{31, 12, static_cast<std::uint16_t>(year)};
}

}  // namespace

ForecastReport MakeForecastReport(store::TDatabase& database,
                                  const std::vector<std::int32_t>& accounts,
                                  const base::TDate& today, const base::TDate& targetDate,
                                  double targetAmount) {
  ForecastReport report;
  std::map<std::int32_t, std::size_t> slot;
  for (std::size_t i = 0; i < accounts.size(); ++i) slot.emplace(accounts[i], i);

  std::vector<Point> points;
  store::TDbCursor cursor;
  if (cursor.Open(database.Session(), store::TBookingStore::kTableName) != store::kDbOk) {
    report.readable = false;
    return report;
  }
  store::TBuchRecord b;
  store::TDbStatus status = cursor.Next();
  while (status == store::kDbOk && cursor.Read(b) == store::kDbOk) {
    if (store::CountsForBalance(b) && slot.contains(b.KONTO)) {
      points.push_back({b.DATUM, b.INDEX, b.KONTO, base::IsEmpty(b.SOLLHABEN) ? 0.0 : b.SOLLHABEN});
    }
    status = cursor.Next();
  }
  cursor.Close();
  if (status != store::kDbEndOfTable) {
    report.readable = false;
    return report;
  }
  std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) {
    return x.date != y.date ? x.date < y.date : x.index < y.index;
  });

  std::vector<double> balances(accounts.size(), 0.0);
  std::size_t next = 0;
  // Moves the balances to the end of `date`.
  const auto advance = [&](const base::TDate& date) {
    while (next < points.size() && points[next].date <= date) {
      balances[slot[points[next].account]] = points[next].balance;
      ++next;
    }
  };
  const auto sum = [&] {
    double total = 0.0;
    for (double v : balances) total += v;
    return total;
  };

  base::TDate end = targetDate;
  if (base::IsEmpty(targetDate)) {
    // The first day from today on whose balances reach the amount.
    advance(today);
    report.reached = false;
    if (sum() >= targetAmount) {
      end = today;
      report.reached = true;
    }
    while (!report.reached && next < points.size()) {
      const base::TDate day = points[next].date;
      advance(day);
      if (sum() >= targetAmount) {
        end = day;
        report.reached = true;
      }
    }
    if (!report.reached) {
      end = points.empty() || points.back().date < today ? today : points.back().date;
    }
  }
  report.end = end;

  std::fill(balances.begin(), balances.end(), 0.0);
  next = 0;
  const auto emit = [&](const base::TDate& date) {
    advance(date);
    for (std::size_t i = 0; i < accounts.size(); ++i) {
      report.lines.push_back({date, accounts[i], balances[i]});
    }
  };
  for (int year = today.year; YearEnd(year) < end; ++year) emit(YearEnd(year));
  emit(report.reached ? end : YearEnd(end.year));
  return report;
}

}  // namespace planning
