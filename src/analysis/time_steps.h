#pragma once

// The points of a course chart: how far apart they stand and which of them carry a
// date label.

#include <cstdint>

#include "base/date.h"

namespace analysis {

enum class TimeStep : std::uint8_t { kDay = 1, kWeek = 2, kMonth = 3, kYear = 4 };

// At most this many points are drawn, and at most this many labels, unless the step is a
// year already.
inline constexpr int kMaxTimePoints = 130;
inline constexpr int kMaxTimeLabels = 20;

struct TimeSteps {
  int points = 0;
  TimeStep pointStep = TimeStep::kDay;
  TimeStep labelStep = TimeStep::kDay;
};

// `date` one step later: a day, seven days, a month or a year (the end-of-month rule of
// the period arithmetic holds for months and years).
base::TDate AdvanceByStep(base::TDate date, TimeStep step);
// How many of start, start + step, ... are not after `end`.
int CountTimePoints(base::TDate start, base::TDate end, TimeStep step);
// Days within one calendar year, weeks over up to 3 years, years over more than 20,
// months otherwise; then coarser while there are more than 130 points. The label step
// starts at the point step and grows while it would give more than 20 labels.
TimeSteps ChooseTimeSteps(base::TDate from, base::TDate to);

}  // namespace analysis
