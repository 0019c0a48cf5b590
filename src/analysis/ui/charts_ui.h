#pragma once

// Puts the charts into the program: the chooser WAHLDLG behind command 135, the three
// selection dialogs, chart windows as MDI children of the frame, and the frame's answer
// to their drill requests. `sources` tells where the evaluations read (the program's
// KAT, BUCH and account collection).

#include "analysis/chart_sources.h"

namespace analysis::ui {

inline constexpr int kCmdCharts = 135;

// Runs WAHLDLG; answers its result.
int RunChartChooser();

void InstallCharts(ChartSourcesProvider sources);

}  // namespace analysis::ui
