#pragma once

// One data point of a chart, made by the evaluations (chart_evaluation.h) and drawn by
// the chart picture (chart_picture.h); and the kinds a chart is drawn in.

#include <cstdint>
#include <string>
#include <vector>

namespace analysis {

struct ChartItem {
  // INDEX of the item's category (share and comparison); -1 in a course.
  std::int32_t Key = -1;
  double Value = 0.0;  // DM
  // Category NAME; in a course the date of the point ("01.01.95"), on the first point of
  // a series followed by "|" and the series name, empty where no label falls. At most
  // kLabelCapacity characters.
  std::string Label;
  // The category has subcategories: the item can be drilled into.
  bool HasSons = false;
};

inline constexpr std::size_t kLabelCapacity = 80;

using ChartItems = std::vector<ChartItem>;

// The value of each kind is the one the evaluations pass to the window.
enum class ChartKind : std::uint8_t { kColumns = 0, kPie = 1, kLines = 2, kBars = 3 };

enum class EvaluationKind : std::int16_t { kNone = -1, kShare = 1, kComparison = 2, kCourse = 3 };

// `items` keeps only the items whose Value is not exactly 0, in their order; answers the
// new count.
std::size_t RemoveEmptyItems(ChartItems& items);

}  // namespace analysis
