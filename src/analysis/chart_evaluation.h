#pragma once

// The three evaluations: each turns the choices of its selection dialog into chart
// items (chart_aggregation.h), shows them in a new chart window or refills the window it
// is given, and answers the window's drill requests.
//
//   share       a pie of one category's own bookings and its sons' branches, income or
//               expenses; drills into a son, and up to the category's father;
//   comparison  columns or bars of up to 10 categories' branch totals; drills into a
//               category's first 10 sons, and back up level by level;
//   course      lines of up to 5 categories or accounts over time; no drilling.
//
// The messages ("zu wenig Buchungen", "Zu viele Unterkategorien") go through the
// platform's message boxes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/chart_aggregation.h"
#include "analysis/chart_picture.h"
#include "analysis/chart_window_ref.h"
#include "base/date.h"
#include "platform/message_layer.h"

namespace analysis {

inline constexpr const char* kTooFewBookingsText =
    "Zu diesen Kriterien sind zu wenig Buchungen für eine Darstellung vorhanden!";
inline constexpr const char* kTooManySonsText =
    "Zu viele Unterkategorien!\rIch verwende nur die ersten!";
inline constexpr const char* kErrorCaption = "Fehler";

// The contents of the three kinds, without a window.
std::optional<ChartContent> ShareContent(const TChartAggregation& sums, base::TDate from,
                                         base::TDate to, bool income, std::int32_t index,
                                         std::int32_t* fatherIndex = nullptr);
ChartContent ComparisonContent(const TChartAggregation& sums, base::TDate from, base::TDate to,
                               const std::vector<std::int32_t>& indexes, bool columns,
                               bool levelAbove);
ChartContent CourseContent(const TChartAggregation& sums, base::TDate from, base::TDate to,
                           const std::vector<std::int32_t>& codes, std::uint8_t* step = nullptr);

class TChartEvaluation {
public:
  explicit TChartEvaluation(const ChartSources& sources) : m_sums(sources) {}

  // `window` nullptr: a new window; otherwise that window is refilled. True when a chart
  // was shown or refreshed.
  bool ShowShareChart(platform::WindowHandle parent, TChartWindowRef* window, base::TDate from,
                      base::TDate to, bool income, std::int32_t index);
  bool ShowComparisonChart(platform::WindowHandle parent, TChartWindowRef* window, base::TDate from,
                           base::TDate to, const std::vector<std::int32_t>& indexes, bool columns);
  bool ShowCourseChart(platform::WindowHandle parent, TChartWindowRef* window, base::TDate from,
                       base::TDate to, const std::vector<std::int32_t>& codes);

  // The window's drill request: its drill info's Key is the item clicked (down) or the
  // first item (up).
  void DrillDown(platform::WindowHandle parent, TChartWindowRef& window);
  void DrillUp(platform::WindowHandle parent, TChartWindowRef& window);

  // The first 10 sons of `index`; warns once when there are more.
  std::vector<std::int32_t> CollectSubcategories(std::int32_t index);

  const TChartAggregation& Sums() const { return m_sums; }

private:
  TChartAggregation m_sums;
};

}  // namespace analysis
