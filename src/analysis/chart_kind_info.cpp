/*
 * Keeps one constant record for each chart kind and hands out references to them, which stay valid
 * while the program runs.
 */
#include "analysis/chart_kind_info.h"

namespace analysis {
namespace {

// After the help context come the insets left, top, right and bottom, then the smallest plot
// drawn.
constexpr ChartKindInfo kColumns{
    "SaeulenWindow", "SaeulenIcon", "Säulendiagramm", {600, 377}, 2651, 55, 36, 24, 20, {50, 50}};
constexpr ChartKindInfo kPie{
    "TortenWindow", "TortenIcon", "Tortendiagramm", {380, 399}, 2650, 40, 32, 40, 32, {50, 50}};
constexpr ChartKindInfo kLines{
    "LinienWindow", "LinienIcon", "Liniendiagramm", {600, 377}, 2652, 55, 24, 12, 36, {50, 30}};
constexpr ChartKindInfo kBars{
    "BalkenWindow", "BalkenIcon", "Balkendiagramm", {600, 390}, 2651, 51, 20, 54, 24, {50, 40}};

}  // namespace

const ChartKindInfo& KindInfo(ChartKind kind) {
  switch (kind) {
    case ChartKind::kColumns:
      return kColumns;
    case ChartKind::kPie:
      return kPie;
    case ChartKind::kLines:
      return kLines;
    case ChartKind::kBars:
      return kBars;
  }
  // Reached only with a value outside the enumeration.
  return kColumns;
}

}  // namespace analysis
