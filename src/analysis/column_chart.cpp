// Columns: a 3D box per item standing on (or hanging from) the zero line, in front of a
// back wall and a floor of depth d.

#include <algorithm>

#include "analysis/chart_drawing_p.h"
#include "analysis/colour_sequence.h"

namespace analysis::detail {
namespace {

constexpr int kMinColumnWidth = 4;
constexpr int kMaxDepth = 19;
constexpr int kMarkSize = 8;

struct ColumnLayout {
  int width = 0;  // w: one slot, the width of a column
  int depth = 0;  // d
  int right = 0;  // the plot area ends after exactly the slots
  int zero = 0;   // y of the zero line
};

ColumnLayout Layout(const TChartPicture& chart, const platform::Rect& plot) {
  ColumnLayout layout;
  const int n = static_cast<int>(chart.Items().size());
  const int slots = chart.Separated() != 0 ? 2 * n + 2 : 2 * n;
  layout.width = plot.Width() / slots;
  layout.depth = std::min(layout.width / 3, kMaxDepth);
  layout.right = plot.left + layout.width * slots;
  layout.zero = plot.bottom - AxisOffset(chart, 0.0, plot.Height());
  return layout;
}

// The x of each column's left edge: half a slot in, two slots apart, and one slot more
// before and after the separated item.
std::vector<int> ColumnStarts(const TChartPicture& chart, const platform::Rect& plot, int w) {
  std::vector<int> starts;
  int x = plot.left + w / 2;
  for (std::size_t i = 0; i < chart.Items().size(); ++i) {
    const bool separated = static_cast<int>(i) + 1 == chart.Separated();
    if (separated) x += w;
    starts.push_back(x);
    x += 2 * w;
    if (separated) x += w;
  }
  return starts;
}

int ValueY(const TChartPicture& chart, const platform::Rect& plot, double value) {
  return plot.bottom - AxisOffset(chart, value, plot.Height());
}

}  // namespace

void DrawColumns(const TChartPicture& chart, platform::DrawContext& dc,
                 const platform::Rect& area) {
  const ColumnLayout layout = Layout(chart, area);
  const int w = layout.width;
  const int d = layout.depth;
  if (w < kMinColumnWidth) return;
  const platform::Rect plot{area.left, area.top, layout.right, area.bottom};
  const int zero = layout.zero;

  dc.SetPen({platform::PenStyle::Solid, 1, platform::kBlack});
  dc.SetTextColor(platform::kBlack);
  // Back wall and floor.
  dc.DrawPolyline({{plot.left, plot.bottom},
                   {plot.left + d, plot.bottom - d},
                   {plot.left + d, plot.top - d},
                   {plot.left, plot.top},
                   {plot.left, plot.bottom}});
  dc.DrawPolyline({{plot.right, zero},
                   {plot.right + d, zero - d},
                   {plot.left + d, zero - d},
                   {plot.left, zero}});

  // The axis texts.
  TextAt(dc, {plot.left + d / 2, plot.top - d - 2}, chart.ValueText(chart.Maximum(), true),
         HAlign::kCenter, VAlign::kBottom);
  if (chart.Maximum() != 0.0)
    TextAt(dc, {plot.left - 4, zero + 3}, "0", HAlign::kRight, VAlign::kBottom);
  if (chart.Minimum() != 0.0) {
    TextAt(dc, {plot.left + d / 2, plot.bottom + 4}, chart.ValueText(chart.Minimum(), true),
           HAlign::kCenter, VAlign::kTop);
  }
  for (const double value : GridValues(chart)) {
    const int y = ValueY(chart, plot, value);
    dc.DrawLine({plot.left, y}, {plot.left + d, y - d});
    TextAt(dc, {plot.left - 4, y + 3}, chart.ValueText(value, false), HAlign::kRight,
           VAlign::kBottom);
  }

  ColumnColourSequence colours(8);
  const std::vector<int> starts = ColumnStarts(chart, plot, w);
  for (std::size_t i = 0; i < chart.Items().size(); ++i) {
    const ChartItem& item = chart.Items()[i];
    const int x = starts[i];
    const int y = ValueY(chart, plot, item.Value);
    const int top = std::min(y, zero);
    const int bottom = std::max(y, zero);
    const int k = colours.Next();
    dc.SetBrush({platform::BrushStyle::Solid, PaletteColor(k + 8), {}});
    dc.DrawRectangle({x, top, x + w, bottom});
    dc.SetBrush({platform::BrushStyle::Solid, PaletteColor(k), {}});
    dc.DrawPolygon({{x, top}, {x + d, top - d}, {x + w + d, top - d}, {x + w, top}});
    dc.DrawPolygon({{x + w, top}, {x + w + d, top - d}, {x + w + d, bottom - d}, {x + w, bottom}});
    const bool separated = static_cast<int>(i) + 1 == chart.Separated();
    dc.SetTextColor(separated ? kBlue : platform::kBlack);
    TextAt(dc, {x + w / 2, plot.bottom + 4}, item.Label, HAlign::kCenter, VAlign::kTop);
    if (item.HasSons && bottom - top >= kMarkSize + 4 && w >= kMarkSize + 2) {
      // Near the column's end: its top for a positive value, its foot for a negative one.
      const int markTop = item.Value >= 0 ? top + 2 : bottom - 2 - kMarkSize;
      const int markLeft = x + (w - kMarkSize) / 2;
      dc.DrawPicture({markLeft, markTop, markLeft + kMarkSize, markTop + kMarkSize},
                     kHasSonsPicture);
    }
  }
  dc.SetTextColor(platform::kBlack);
  dc.DrawLine({plot.left, zero}, {plot.right, zero});
}

int ColumnAt(const TChartPicture& chart, const platform::Rect& area, platform::Point click) {
  const ColumnLayout layout = Layout(chart, area);
  if (layout.width < kMinColumnWidth) return -1;
  if (click.y < area.top || click.y >= area.bottom) return -1;
  const std::vector<int> starts = ColumnStarts(chart, area, layout.width);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (click.x >= starts[i] && click.x < starts[i] + layout.width) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace analysis::detail
