/*
 * Reduces a list of items to the counts, extremes and sum behind a chart, draws title and frame,
 * and leaves the plot and the search for a clicked item to the functions of the kind. SetData
 * comes first: until then there are no items, Paint stops after the frame and HitTest answers
 * nothing. Both work out their rectangles from the client size passed in, so a click finds its
 * item only with the size used for painting.
 */
#include "analysis/chart_picture.h"

#include <cmath>
#include <utility>

#include "analysis/chart_drawing_p.h"
#include "analysis/chart_kind_info.h"
#include "analysis/colour_sequence.h"
#include "base/number_text.h"

namespace analysis {
namespace {

constexpr int kChartMargin = 10;
constexpr int kTitleSpace = 40;
// Extremes start beyond every value a booking sum can take.
constexpr double kNoMaximum = -1e300;
constexpr double kNoMinimum = 1e300;
constexpr int kSeriesPerCount = 256;

}  // namespace

TChartPicture::TChartPicture(ChartKind kind, int decimals, std::string unit)
    : m_kind(kind), m_decimals(decimals), m_unit(std::move(unit)) {
  // A longer unit is cut, not refused. The member is tested because the parameter has already been
  // moved from.
  if (m_unit.size() > kUnitCapacity) m_unit.resize(kUnitCapacity);
}

void TChartPicture::SetData(std::optional<std::string> title, ChartItems items, int count,
                            int separated, bool levelAbove) {
  m_title = std::move(title);
  // A count below 256 is a plain number of points: 12 means one series of 12, while 773 = 3 * 256
  // + 5 means three series of 5.
  if (count >= kSeriesPerCount) {
    m_series = count / kSeriesPerCount;
    m_points = count % kSeriesPerCount;
  } else {
    m_series = 1;
    m_points = count;
  }
  // Makes the list match the counts: surplus items are dropped, and missing ones are added with
  // value 0 and no sons.
  items.resize(static_cast<std::size_t>(m_series) * static_cast<std::size_t>(m_points));
  m_items = std::move(items);
  m_separated = separated;
  m_levelAbove = levelAbove;
  m_maximum = kNoMaximum;
  m_minimum = kNoMinimum;
  m_sum = 0.0;
  for (const ChartItem& item : m_items) {
    m_maximum = std::max(m_maximum, item.Value);
    m_minimum = std::min(m_minimum, item.Value);
    m_sum += item.Value;
  }
  // Stretches the axis to 0: values from 20 to 50 give 0 to 50, values from -30 to -5 give -30 to
  // 0. Without items both starting extremes become 0 here.
  if (m_minimum > 0.0) m_minimum = 0.0;
  if (m_maximum < 0.0) m_maximum = 0.0;
  // A range of 0 would make AxisOffset divide by zero.
  if (m_maximum == 0.0 && m_minimum == 0.0) {
    m_minimum = -1.0;
    m_maximum = 1.0;
  }
  m_range = m_maximum - m_minimum;
}

std::string TChartPicture::ValueText(double value, bool withUnit) const {
  if (value == 0.0 && !withUnit) return "0";
  std::string text = base::FormatNumber(value, m_decimals, false);
  if (withUnit) text += " " + m_unit;
  if (text.size() > kValueTextCapacity) return "????";
  return text;
}

// A client of 600 x 377 with a title gives left 10, top 50, right 590, bottom 367.
platform::Rect TChartPicture::ChartRect(platform::Size client) const {
  platform::Rect rect{kChartMargin, kChartMargin, client.width - kChartMargin,
                      client.height - kChartMargin};
  if (m_title) rect.top += kTitleSpace;
  return rect;
}

// For columns in that client the plot runs from (65, 86) to (566, 347). A small client can turn
// the edges round, so ask PlotFits before using the result.
platform::Rect TChartPicture::PlotArea(platform::Size client) const {
  const ChartKindInfo& info = KindInfo(m_kind);
  const platform::Rect chart = ChartRect(client);
  return {chart.left + info.insetLeft, chart.top + info.insetTop, chart.right - info.insetRight,
          chart.bottom - info.insetBottom};
}

bool TChartPicture::PlotFits(const platform::Rect& plot) const {
  const platform::Size min = KindInfo(m_kind).minPlot;
  return plot.Width() >= min.width && plot.Height() >= min.height;
}

void TChartPicture::Paint(platform::DrawContext& dc, platform::Size client) const {
  const platform::Brush lightGray{platform::BrushStyle::Solid, kLightGray, {}};
  dc.FillRect({0, 0, client.width, client.height}, lightGray);
  dc.SetFont(detail::ChartFont());
  if (m_title) {
    dc.SetBackground(platform::BackgroundMode::Opaque, kLightGray);
    dc.SetTextColor(platform::kBlack);
    dc.DrawText({60, 10, client.width - 10, 30}, *m_title,
                platform::kAlignCenter | platform::kAlignVCenter | platform::kSingleLine);
  }
  // From here on texts leave what lies beneath them visible, where the title painted its own
  // background.
  dc.SetBackground(platform::BackgroundMode::Transparent, kLightGray);

  const platform::Rect chart = ChartRect(client);
  dc.FillRect(chart, lightGray);
  dc.SetPen({platform::PenStyle::Solid, 1, kGray});
  dc.DrawPolyline({{chart.left, chart.bottom}, {chart.left, chart.top}, {chart.right, chart.top}});
  dc.SetPen({platform::PenStyle::Solid, 1, platform::kWhite});
  dc.DrawPolyline(
      {{chart.left, chart.bottom}, {chart.right, chart.bottom}, {chart.right, chart.top}});
  if (m_levelAbove) {
    dc.DrawPicture({chart.right - 17, chart.top + 1, chart.right - 1, chart.top + 17},
                   kHasFatherPicture);
  }

  const platform::Rect plot = PlotArea(client);
  if (!PlotFits(plot) || m_items.empty()) return;
  switch (m_kind) {
    case ChartKind::kColumns:
      detail::DrawColumns(*this, dc, plot);
      break;
    case ChartKind::kBars:
      detail::DrawBars(*this, dc, plot);
      break;
    case ChartKind::kPie:
      detail::DrawPie(*this, dc, plot);
      break;
    case ChartKind::kLines:
      detail::DrawLines(*this, dc, plot);
      break;
  }
}

ChartHit TChartPicture::HitTest(platform::Point click, platform::Size client) const {
  if (m_kind == ChartKind::kLines || m_items.empty()) return {};
  const platform::Rect chart = ChartRect(client);
  // The area reaches 4 to 6 pixels beyond the mark. It is tested before the plot, so the way up
  // stays open in a window too small for the plot.
  if (m_levelAbove && click.x >= chart.right - 21 && click.x <= chart.right + 4 &&
      click.y >= chart.top - 5 && click.y <= chart.top + 21) {
    return {ChartHit::Kind::kLevelAbove, 0};
  }
  const platform::Rect plot = PlotArea(client);
  if (!PlotFits(plot)) return {};
  int item = -1;
  switch (m_kind) {
    case ChartKind::kColumns:
      item = detail::ColumnAt(*this, plot, click);
      break;
    case ChartKind::kBars:
      item = detail::BarAt(*this, plot, click);
      break;
    case ChartKind::kPie:
      item = detail::SliceAt(*this, plot, click);
      break;
    case ChartKind::kLines:
      break;
  }
  // The test for -1 must come first, as it guards the index. An item without sons counts as no
  // hit, since it cannot be drilled into.
  if (item < 0 || !m_items[static_cast<std::size_t>(item)].HasSons) return {};
  return {ChartHit::Kind::kItem, item};
}

}  // namespace analysis

namespace analysis::detail {

platform::Font ChartFont() {
  platform::Font font;
  font.face = "MS Sans Serif";
  font.height = 13;
  font.weight = 400;
  return font;
}

// Measures with the context's current font, so that must be set first. At x = 100 a text 30 wide
// starts at 85 when centred and at 70 when right-aligned.
void TextAt(platform::DrawContext& dc, platform::Point anchor, std::string_view text, HAlign h,
            VAlign v) {
  const platform::Size extent = dc.TextExtent(text);
  platform::Point origin = anchor;
  if (h == HAlign::kCenter) origin.x -= extent.width / 2;
  if (h == HAlign::kRight) origin.x -= extent.width;
  if (v == VAlign::kBottom) origin.y -= extent.height;
  dc.TextOut(origin, text);
}

// Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundPixel(double value) {
  return static_cast<int>(std::lround(value));
}

// On an axis from -50 to 150 over 100 pixels, 0 lies at 25 and 50 at 50. SetData must have run, as
// it makes the range nonzero.
int AxisOffset(const TChartPicture& chart, double value, int length) {
  return RoundPixel((value - chart.Minimum()) * length / chart.Range());
}

// Truncation goes towards zero: a range of 350 gives 100, but 0.5 gives 1.
double GridStep(double range) {
  return std::pow(10.0, std::trunc(std::log10(range)));
}

// From -150 to 350 the step is 100 and the values are 100, 200, 300 and -100; 0 is not among them.
std::vector<double> GridValues(const TChartPicture& chart) {
  std::vector<double> values;
  const double step = GridStep(chart.Range());
  // With a step of 0 the loops might never end. The negated comparison catches NaN as well.
  if (!(step > 0.0) || !std::isfinite(step)) return values;
  // Multiples, not sums, so 0.1 steps give 0.3 and not 0.30000000000000004.
  for (int i = 1; i * step < chart.Maximum(); ++i) values.push_back(i * step);
  for (int i = 1; - i * step > chart.Minimum(); ++i) values.push_back(-i * step);
  return values;
}

}  // namespace analysis::detail
