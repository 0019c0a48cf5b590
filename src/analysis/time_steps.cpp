/*
 * Picks how far apart the points of a time chart stand and which dates get labels. ChooseTimeSteps
 * guesses a step from the difference of the year numbers, has CountTimePoints walk the calendar
 * with AdvanceByStep, and takes coarser steps until the count fits. The label step then starts
 * from that result and is coarsened by the same count.
 */
#include "analysis/time_steps.h"

#include "base/periods.h"

namespace analysis {
namespace {

// Relies on the enumerators being consecutive from day to year. Callers stop at kYear, since one
// more would name no step.
TimeStep Coarser(TimeStep step) {
  return static_cast<TimeStep>(static_cast<int>(step) + 1);
}

}  // namespace

base::TDate AdvanceByStep(base::TDate date, TimeStep step) {
  switch (step) {
    case TimeStep::kDay:
      base::AddToDate(date, 1, 0, 0);
      break;
    case TimeStep::kWeek:
      base::AddToDate(date, 7, 0, 0);
      break;
    case TimeStep::kMonth:
      base::AddToDate(date, 0, 1, 0);
      break;
    case TimeStep::kYear:
      base::AddToDate(date, 0, 0, 1);
      break;
  }
  return date;
}

int CountTimePoints(base::TDate start, base::TDate end, TimeStep step) {
  int count = 0;
  base::TDate d = start;
  while (d <= end) {
    ++count;
    const base::TDate next = AdvanceByStep(d, step);
    if (!(d < next)) break;  // the calendar's end: no later date to step to
    d = next;
  }
  return count;
}

TimeSteps ChooseTimeSteps(base::TDate from, base::TDate to) {
  TimeSteps steps;
  // Only the year numbers count: 31 December to 1 January is two days but gives 1, so it starts
  // with weeks.
  const int years = static_cast<int>(to.year) - static_cast<int>(from.year);
  if (years == 0) {
    steps.pointStep = TimeStep::kDay;
  } else if (years <= 3) {
    steps.pointStep = TimeStep::kWeek;
  } else if (years > 20) {
    steps.pointStep = TimeStep::kYear;
  } else {
    steps.pointStep = TimeStep::kMonth;
  }
  steps.points = CountTimePoints(from, to, steps.pointStep);
  // A whole leap year counts 366 days, over 130, so it moves to weeks with 53 points; the labels,
  // over 20, move on to 12 months.
  while (steps.points > kMaxTimePoints && steps.pointStep != TimeStep::kYear) {
    steps.pointStep = Coarser(steps.pointStep);
    steps.points = CountTimePoints(from, to, steps.pointStep);
  }
  steps.labelStep = steps.pointStep;
  while (steps.labelStep != TimeStep::kYear &&
         CountTimePoints(from, to, steps.labelStep) > kMaxTimeLabels) {
    steps.labelStep = Coarser(steps.labelStep);
  }
  return steps;
}

}  // namespace analysis
