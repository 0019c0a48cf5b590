/*
 * Turns a date range and a choice of categories or accounts into chart content and puts it into a
 * window. Each Show method checks that the tables are complete, holds them, builds the content and
 * then refills the given window or has the registered maker create one, whose drill info it fills
 * with the choices. DrillDown and DrillUp read that drill info back, work out the next index or
 * list and call the Show method again on the same window. SetChartWindowMaker must have supplied a
 * maker before a new window can appear; refills do without it.
 */
#include "analysis/chart_evaluation.h"

#include <utility>

#include "analysis/chart_kind_info.h"
#include "base/date_format.h"
#include "base/date_text.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"

namespace analysis {
namespace {

// SetData in chart_picture.cpp splits the count with its own constant of this name, so the two
// must change together.
constexpr int kSeriesPerCount = 256;

std::string Short(base::TDate date) {
  return base::FormatDate(date, base::DateFormat::kDayMonthShortYear);
}

// The maker is built on the first call, whatever order the static objects of other files are
// initialised in.
ChartWindowMaker& Maker() {
  static ChartWindowMaker maker;
  return maker;
}

// A new window for `content`, or nullptr when none can be made.
TChartWindowRef* NewWindow(platform::WindowHandle parent, const ChartContent& content,
                           EvaluationKind kind, ChartParams params) {
  if (!Maker()) return nullptr;
  TChartWindowRef* window = Maker()(parent, content);
  if (window == nullptr) return nullptr;
  // The maker receives only the parent and the content, so the drill info is filled in afterwards.
  // A window left at kNone would ignore drill requests.
  window->DrillInfo().Kind = kind;
  window->DrillInfo().Params = std::move(params);
  return window;
}

}  // namespace

// Answers the maker registered until now, so that a caller can put it back later.
ChartWindowMaker SetChartWindowMaker(ChartWindowMaker maker) {
  return std::exchange(Maker(), std::move(maker));
}

// Answers nullopt when there is no share or it has no items; `*fatherIndex` is then left as it
// was.
std::optional<ChartContent> ShareContent(const TChartAggregation& sums, base::TDate from,
                                         base::TDate to, bool income, std::int32_t index,
                                         std::int32_t* fatherIndex) {
  std::optional<ShareResult> share = sums.Share(from, to, income, index);
  if (!share || share->items.empty()) return std::nullopt;
  ChartContent content;
  content.kind = ChartKind::kPie;
  content.caption = std::string(KindInfo(ChartKind::kPie).typeName);
  content.title = "Anteile im Zweig '" + share->category.name + "' " +
                  (income ? "(Einnahmen, " : "(Ausgaben, ") + Short(from) + " - " + Short(to) + ")";
  // The size is read before the items are moved out, because the moved-from vector no longer has a
  // dependable one.
  content.count = static_cast<int>(share->items.size());
  content.items = std::move(share->items);
  content.separated = share->separated;
  // At index 1 there is no way up: the picture neither draws the HasFather mark nor answers a
  // click on its place.
  content.levelAbove = index > 1;
  if (fatherIndex != nullptr) *fatherIndex = share->category.father;
  return content;
}

// An empty comparison is not refused as an empty share is: the count becomes 0 and the picture
// shows its title and frame alone.
ChartContent ComparisonContent(const TChartAggregation& sums, base::TDate from, base::TDate to,
                               const std::vector<std::int32_t>& indexes, bool columns,
                               bool levelAbove) {
  ChartContent content;
  content.kind = columns ? ChartKind::kColumns : ChartKind::kBars;
  // Both kinds carry the columns' caption.
  content.caption = std::string(KindInfo(ChartKind::kColumns).typeName);
  content.title = "Gesamtbuchungen im Vergleich, " + Short(from) + " - " + Short(to);
  content.items = sums.Comparison(from, to, indexes);
  content.count = static_cast<int>(content.items.size());
  content.levelAbove = levelAbove;
  return content;
}

// Two series of 12 points give a count of 2 * 256 + 12 = 524. The points must stay below 256,
// since they are read back as the remainder.
ChartContent CourseContent(const TChartAggregation& sums, base::TDate from, base::TDate to,
                           const std::vector<std::int32_t>& codes, std::uint8_t* step) {
  CourseResult course = sums.Course(from, to, codes);
  ChartContent content;
  content.kind = ChartKind::kLines;
  content.caption = std::string(KindInfo(ChartKind::kLines).typeName);
  content.title = "Verlauf der Konto-/Kategoriestände, " + Short(from) + " - " + Short(to);
  content.items = std::move(course.items);
  // A course always passes series * 256 + points, one series included.
  content.count = course.series * kSeriesPerCount + course.steps.points;
  if (step != nullptr) *step = static_cast<std::uint8_t>(course.steps.pointStep);
  return content;
}

// With too few bookings the user gets a message, and a window passed in keeps the chart it had.
bool TChartEvaluation::ShowShareChart(platform::WindowHandle parent, TChartWindowRef* window,
                                      base::TDate from, base::TDate to, bool income,
                                      std::int32_t index) {
  // Without the tables (no data set open) there is nothing to evaluate.
  if (!m_sums.Sources().Complete()) return false;
  // The hold has a name so that it lives until the method returns; an unnamed temporary would end
  // before the sums are read.
  const TChartTablesHold hold(m_sums.Sources());
  std::int32_t father = 0;
  std::optional<ChartContent> content = ShareContent(m_sums, from, to, income, index, &father);
  if (!content) {
    platform::ShowMessageBox(kTooFewBookingsText, kErrorCaption, platform::BoxIcon::Exclamation,
                             platform::BoxButtons::Ok, parent);
    return false;
  }
  if (window == nullptr) {
    return NewWindow(parent, *content, EvaluationKind::kShare,
                     ShareParams{from, to, income, father}) != nullptr;
  }
  window->Refill(*content);
  // The drills pass the stored dates and income back in, so only the father has to be renewed for
  // the next step up.
  if (auto* params = std::get_if<ShareParams>(&window->DrillInfo().Params)) {
    params->fatherIndex = father;
  }
  return true;
}

// `columns` decides the kind of a new window only. A refill follows the window's own picture, so
// the drills can pass true for a bar chart too.
bool TChartEvaluation::ShowComparisonChart(platform::WindowHandle parent, TChartWindowRef* window,
                                           base::TDate from, base::TDate to,
                                           const std::vector<std::int32_t>& indexes, bool columns) {
  // Without the tables (no data set open) there is nothing to evaluate.
  if (!m_sums.Sources().Complete()) return false;
  const TChartTablesHold hold(m_sums.Sources());
  if (window == nullptr) {
    ComparisonParams params{from, to, 0, {}, 0};
    // Stops at the array's 10 places, so `count` stays within what DrillUp later copies out of
    // `chosen`.
    for (std::size_t i = 0; i < indexes.size() && i < params.chosen.size(); ++i) {
      params.chosen[i] = indexes[i];
      ++params.count;
    }
    return NewWindow(parent, ComparisonContent(m_sums, from, to, indexes, columns, false),
                     EvaluationKind::kComparison, params) != nullptr;
  }
  // The drills change drillLevel before they call this method, so the mark for the level above
  // already follows the new level.
  const auto* params = std::get_if<ComparisonParams>(&window->DrillInfo().Params);
  const bool levelAbove = params != nullptr && params->drillLevel > 0;
  // A window keeps its kind; the content's kind follows it.
  ChartContent content = ComparisonContent(
      m_sums, from, to, indexes, window->Picture().Kind() != ChartKind::kBars, levelAbove);
  window->Refill(content);
  return true;
}

// The codes and the step are stored with a new window only; a refill leaves the window's stored
// choices alone.
bool TChartEvaluation::ShowCourseChart(platform::WindowHandle parent, TChartWindowRef* window,
                                       base::TDate from, base::TDate to,
                                       const std::vector<std::int32_t>& codes) {
  // Without the tables (no data set open) there is nothing to evaluate.
  if (!m_sums.Sources().Complete()) return false;
  const TChartTablesHold hold(m_sums.Sources());
  std::uint8_t step = 0;
  ChartContent content = CourseContent(m_sums, from, to, codes, &step);
  if (window != nullptr) {
    window->Refill(content);
    return true;
  }
  CourseParams params{from, to, step, {}, 0};
  for (std::size_t i = 0; i < codes.size() && i < params.codes.size(); ++i) {
    params.codes[i] = codes[i];
    ++params.count;
  }
  return NewWindow(parent, content, EvaluationKind::kCourse, params) != nullptr;
}

// Too many sons are no failure: after the message the shortened list is returned and charted.
std::vector<std::int32_t> TChartEvaluation::CollectSubcategories(std::int32_t index) {
  bool more = false;
  std::vector<std::int32_t> sons = m_sums.Subcategories(index, &more);
  if (more) {
    platform::ShowMessageBox(kTooManySonsText, kErrorCaption, platform::BoxIcon::Exclamation);
  }
  return sons;
}

// Expects the clicked item's Key in the drill info. A course or a window of kind kNone matches
// neither branch and stays unchanged.
void TChartEvaluation::DrillDown(platform::WindowHandle parent, TChartWindowRef& window) {
  if (!m_sums.Sources().Complete()) return;
  platform::WaitCursor wait;
  ChartDrillInfo& info = window.DrillInfo();
  if (info.Kind == EvaluationKind::kShare) {
    if (const auto* params = std::get_if<ShareParams>(&info.Params)) {
      // Copied because ShowShareChart writes the new father into the very params this pointer
      // refers to.
      const ShareParams copy = *params;
      ShowShareChart(parent, &window, copy.from, copy.to, copy.income, info.Key);
    }
  } else if (info.Kind == EvaluationKind::kComparison) {
    if (auto* params = std::get_if<ComparisonParams>(&info.Params)) {
      ++params->drillLevel;
      const std::vector<std::int32_t> sons = CollectSubcategories(info.Key);
      const ComparisonParams copy = *params;
      ShowComparisonChart(parent, &window, copy.from, copy.to, sons, true);
    }
  }
}

// For a share, each refill stores the father of the category now shown, so repeated requests climb
// one level at a time.
void TChartEvaluation::DrillUp(platform::WindowHandle parent, TChartWindowRef& window) {
  if (!m_sums.Sources().Complete()) return;
  platform::WaitCursor wait;
  ChartDrillInfo& info = window.DrillInfo();
  if (info.Kind == EvaluationKind::kShare) {
    if (const auto* params = std::get_if<ShareParams>(&info.Params)) {
      const ShareParams copy = *params;
      ShowShareChart(parent, &window, copy.from, copy.to, copy.income, copy.fatherIndex);
    }
  } else if (info.Kind == EvaluationKind::kComparison) {
    if (auto* params = std::get_if<ComparisonParams>(&info.Params)) {
      // Stops at 0, so a surplus request shows the first choice again.
      if (params->drillLevel > 0) --params->drillLevel;
      std::vector<std::int32_t> list;
      // The categories first chosen need not be the sons of one category, so level 0 comes from
      // the stored list and not from the tree.
      if (params->drillLevel <= 0) {
        list.assign(params->chosen.begin(), params->chosen.begin() + params->count);
      } else {
        // Key is the first item shown. If A was opened at level 0 and its son B at level 1, the
        // items at level 2 are B's sons; their grandparent is A, whose sons made up level 1.
        list = CollectSubcategories(m_sums.GrandparentOf(info.Key));
      }
      const ComparisonParams copy = *params;
      ShowComparisonChart(parent, &window, copy.from, copy.to, list, true);
    }
  }
}

}  // namespace analysis
