#pragma once

// The sums behind the charts, read from BUCH through its index ranges (never a walk of
// the whole table):
//
//   share       bookings by category key (KATEGORIE): the category's own code exactly,
//               and for each son the codes from the son's code to the son's code + "Z"
//               (the son and its descendants); |BETRAG| of the income (> 0) or the
//               expense (< 0) bookings only.
//   comparison  the same code range for each chosen category; BETRAG with its sign.
//   course      an account's bookings by (KONTO, DATUM, INDEX), following its balance
//               (SOLLHABEN); a category's by (KATRECID, DATUM, INDEX), adding BETRAG.
//
// A booking counts when it is executed (AUSGEFUEHRT) and dated within from ... to, both
// included. Split parts carry their own category and count under it like any booking.
// Each read of KAT and BUCH is bracketed by Acquire and Release of the table.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/chart_item.h"
#include "analysis/chart_sources.h"
#include "analysis/time_steps.h"
#include "base/date.h"

namespace analysis {

// A category as the charts read it from KAT.
struct ChartCategory {
  std::int32_t index = 0;
  std::int32_t father = 0;
  std::uint8_t sons = 0;  // NUMSONS
  std::string code;       // ALPHAINDEX
  std::string name;
};

struct ShareResult {
  ChartCategory category;
  // Item 1 is the category's own bookings, then one item per son; empty items removed.
  ChartItems items;
  // 1 when item 1 (the category's own part) is not empty and drawn apart, else 0.
  int separated = 0;
};

struct CourseResult {
  TimeSteps steps;
  // Series after series, steps.points items each.
  ChartItems items;
  int series = 0;
};

class TChartAggregation {
public:
  explicit TChartAggregation(const ChartSources& sources) : m_sources(sources) {}
  const ChartSources& Sources() const { return m_sources; }

  std::optional<ChartCategory> ReadCategory(std::int32_t index) const;

  // nullopt when the category cannot be read; items may be empty (nothing to show).
  std::optional<ShareResult> Share(base::TDate from, base::TDate to, bool income,
                                   std::int32_t index) const;
  // One item per category of `indexes`, in that order; zero sums stay.
  ChartItems Comparison(base::TDate from, base::TDate to,
                        const std::vector<std::int32_t>& indexes) const;
  // One series per code: a category INDEX below kAccountCodeBase, else
  // kAccountCodeBase + the account's number.
  CourseResult Course(base::TDate from, base::TDate to,
                      const std::vector<std::int32_t>& codes) const;

  // The INDEX of the first kMaxComparisonCategories sons of `index` in the order of the
  // KAT index on FATHERINDEX; `more` tells whether there were further sons.
  std::vector<std::int32_t> Subcategories(std::int32_t index, bool* more) const;
  // FATHERINDEX of the father of `index`; 0 when either cannot be read.
  std::int32_t GrandparentOf(std::int32_t index) const;

  // The signed sum of the executed bookings dated from ... to whose KATEGORIE lies
  // between `low` and `high` (both included); with `sign` +1 (-1) only the positive
  // (negative) amounts, as their absolute value.
  double SumOfCodes(const std::string& low, const std::string& high, base::TDate from,
                    base::TDate to, int sign) const;

private:
  std::vector<ChartCategory> Sons(std::int32_t index, std::size_t limit) const;
  void AccountSeries(std::int32_t account, base::TDate from, const TimeSteps& steps, base::TDate to,
                     const std::string& name, ChartItems& out) const;
  void CategorySeries(std::int32_t category, base::TDate from, const TimeSteps& steps,
                      base::TDate to, const std::string& name, ChartItems& out) const;

  ChartSources m_sources;
};

// The upper end of the code range of a category and its descendants: the code with "Z"
// appended, cut to the 16 characters of the key field.
std::string BranchEnd(const std::string& code);

}  // namespace analysis
