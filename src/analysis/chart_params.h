#pragma once

// What an evaluation keeps in its chart window to answer the window's drill requests:
// the choices it was made from. A new window holds none (Key -1, EvaluationKind none).

#include <array>
#include <cstdint>
#include <variant>

#include "analysis/chart_item.h"
#include "base/date.h"

namespace analysis {

// At most this many categories are compared, and a drill shows at most this many sons.
inline constexpr int kMaxComparisonCategories = 10;
// At most this many categories and accounts are followed in a course.
inline constexpr int kMaxCourseCodes = 5;
// Course codes from here on name an account: code - kAccountCodeBase is its number.
inline constexpr std::int32_t kAccountCodeBase = 1000;

struct ShareParams {
  base::TDate from;
  base::TDate to;
  bool income = true;
  // FATHERINDEX of the category shown: the level above.
  std::int32_t fatherIndex = 0;
};

struct ComparisonParams {
  base::TDate from;
  base::TDate to;
  std::int16_t drillLevel = 0;
  // The categories first chosen, shown again when the drill returns to level 0.
  std::array<std::int32_t, kMaxComparisonCategories> chosen{};
  std::int16_t count = 0;
};

// Course charts offer no drilling; the block keeps what they were made from.
struct CourseParams {
  base::TDate from;
  base::TDate to;
  std::uint8_t step = 0;  // a TimeStep
  std::array<std::int32_t, kMaxCourseCodes> codes{};
  std::int16_t count = 0;
};

using ChartParams = std::variant<std::monostate, ShareParams, ComparisonParams, CourseParams>;

// Every chart window holds one.
struct ChartDrillInfo {
  // Key of the item the user clicked, set by the window before a drill request.
  std::int32_t Key = -1;
  EvaluationKind Kind = EvaluationKind::kNone;
  ChartParams Params;
};

}  // namespace analysis
