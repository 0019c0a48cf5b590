#pragma once

// The chart window as the evaluations see it: they create one through the installed
// maker, refill it and keep their choices in its drill info. The Qt window implements it;
// the command-line tool and the tests have windows of their own that only keep the
// content.

#include <functional>

#include "analysis/chart_params.h"
#include "analysis/chart_picture.h"
#include "platform/message_layer.h"

namespace analysis {

class TChartWindowRef {
public:
  virtual ~TChartWindowRef() = default;
  // New title, items, counts, separated item and level-above flag; the window repaints.
  virtual void Refill(const ChartContent& content) = 0;
  virtual ChartDrillInfo& DrillInfo() = 0;
  virtual const TChartPicture& Picture() const = 0;
};

// Makes a chart window with `content` under `parent` (an MDI child of the frame) and
// answers it; nullptr when it cannot be made. The window owns itself.
using ChartWindowMaker =
    std::function<TChartWindowRef*(platform::WindowHandle parent, const ChartContent& content)>;
// Answers the previous maker.
ChartWindowMaker SetChartWindowMaker(ChartWindowMaker maker);

}  // namespace analysis
