#pragma once

// What follows from a chart's kind: its window, initial size and help context, and where
// its plot area lies within the chart rectangle.

#include <cstdint>
#include <string_view>

#include "analysis/chart_item.h"
#include "platform/draw_context.h"

namespace analysis {

struct ChartKindInfo {
  std::string_view windowClass;  // "SaeulenWindow"
  std::string_view icon;         // "SaeulenIcon"
  std::string_view typeName;     // "Säulendiagramm"
  platform::Size initialSize;    // pixels of the whole window
  std::int32_t helpContext;
  // The plot area: the chart rectangle moved in by these amounts (right and bottom
  // counted inwards); nothing of the kind is drawn when it is smaller than minPlot.
  int insetLeft, insetTop, insetRight, insetBottom;
  platform::Size minPlot;
};

const ChartKindInfo& KindInfo(ChartKind kind);

}  // namespace analysis
