// Bars: the columns turned by a quarter. Each item is a 3D bar of thickness 2s growing
// from the zero line to the right (positive) or the left (negative), with its top face
// and its end face of depth d; the labels stand at the left of the plot area.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "analysis/chart_drawing_p.h"
#include "analysis/colour_sequence.h"

namespace analysis::detail {
namespace {

constexpr int kMinSlot = 2;
constexpr int kMaxDepth = 19;
constexpr int kMarkSize = 8;

struct BarLayout {
  int slot = 0;   // s: a bar is 2s thick, bars 3s apart
  int depth = 0;  // d
  int zero = 0;   // x of the zero line
};

BarLayout Layout(const TChartPicture& chart, const platform::Rect& plot) {
  BarLayout layout;
  const int n = static_cast<int>(chart.Items().size());
  layout.slot = plot.Height() / (3 * n + 3);
  layout.depth = std::min(2 * layout.slot / 3, kMaxDepth);
  layout.zero = plot.left + AxisOffset(chart, 0.0, plot.Width());
  return layout;
}

// The y of each bar's upper edge: one slot in, three slots apart, and one slot more
// before and after the separated item.
std::vector<int> BarStarts(const TChartPicture& chart, const platform::Rect& plot, int s) {
  std::vector<int> starts;
  int y = plot.top + s;
  for (std::size_t i = 0; i < chart.Items().size(); ++i) {
    const bool separated = static_cast<int>(i) + 1 == chart.Separated();
    if (separated) y += s;
    starts.push_back(y);
    y += 3 * s;
    if (separated) y += s;
  }
  return starts;
}

int ValueX(const TChartPicture& chart, const platform::Rect& plot, double value) {
  return plot.left + AxisOffset(chart, value, plot.Width());
}

}  // namespace

void DrawBars(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot) {
  const BarLayout layout = Layout(chart, plot);
  const int s = layout.slot;
  const int d = layout.depth;
  if (s < kMinSlot) return;
  const int zero = layout.zero;

  dc.SetPen({platform::PenStyle::Solid, 1, platform::kBlack});
  dc.SetTextColor(platform::kBlack);
  // Back wall along the foot of the plot area, the floor at the zero line.
  dc.DrawPolyline({{plot.left, plot.bottom},
                   {plot.left + d, plot.bottom - d},
                   {plot.right + d, plot.bottom - d},
                   {plot.right, plot.bottom},
                   {plot.left, plot.bottom}});
  dc.DrawPolyline({{zero, plot.bottom},
                   {zero + d, plot.bottom - d},
                   {zero + d, plot.top - d},
                   {zero, plot.top}});

  // The axis texts under the plot area.
  TextAt(dc, {plot.right, plot.bottom + 4}, chart.ValueText(chart.Maximum(), true), HAlign::kCenter,
         VAlign::kTop);
  if (chart.Maximum() != 0.0)
    TextAt(dc, {zero, plot.bottom + 4}, "0", HAlign::kCenter, VAlign::kTop);
  if (chart.Minimum() != 0.0) {
    TextAt(dc, {plot.left, plot.bottom + 4}, chart.ValueText(chart.Minimum(), true),
           HAlign::kCenter, VAlign::kTop);
  }
  // A grid text that would run into the text of an end of the axis (or of 0) is left
  // out; its line stays.
  std::vector<std::pair<int, int>> taken;
  const auto span = [&](int x, const std::string& text) {
    const int half = dc.TextExtent(text).width / 2 + 4;
    return std::pair<int, int>{x - half, x + half};
  };
  taken.push_back(span(plot.right, chart.ValueText(chart.Maximum(), true)));
  taken.push_back(span(zero, "0"));
  if (chart.Minimum() != 0.0)
    taken.push_back(span(plot.left, chart.ValueText(chart.Minimum(), true)));
  for (const double value : GridValues(chart)) {
    const int x = ValueX(chart, plot, value);
    dc.DrawLine({x, plot.bottom}, {x + d, plot.bottom - d});
    const std::string text = chart.ValueText(value, false);
    const std::pair<int, int> mine = span(x, text);
    const bool free = std::none_of(taken.begin(), taken.end(), [&](const auto& other) {
      return mine.first < other.second && other.first < mine.second;
    });
    if (free) TextAt(dc, {x, plot.bottom + 4}, text, HAlign::kCenter, VAlign::kTop);
  }

  ColumnColourSequence colours(8);
  const std::vector<int> starts = BarStarts(chart, plot, s);
  for (std::size_t i = 0; i < chart.Items().size(); ++i) {
    const ChartItem& item = chart.Items()[i];
    const int y = starts[i];
    const int x = ValueX(chart, plot, item.Value);
    const int left = std::min(x, zero);
    const int right = std::max(x, zero);
    const int k = colours.Next();
    dc.SetBrush({platform::BrushStyle::Solid, PaletteColor(k + 8), {}});
    dc.DrawRectangle({left, y, right, y + 2 * s});
    dc.SetBrush({platform::BrushStyle::Solid, PaletteColor(k), {}});
    dc.DrawPolygon({{left, y}, {left + d, y - d}, {right + d, y - d}, {right, y}});
    dc.DrawPolygon(
        {{right, y}, {right + d, y - d}, {right + d, y + 2 * s - d}, {right, y + 2 * s}});
    const bool separated = static_cast<int>(i) + 1 == chart.Separated();
    dc.SetTextColor(separated ? kBlue : platform::kBlack);
    TextAt(dc, {plot.left - 4, y + s + 6}, item.Label, HAlign::kRight, VAlign::kBottom);
    if (item.HasSons && right - left >= kMarkSize + 4 && 2 * s >= kMarkSize + 2) {
      // Near the bar's end: its right end for a positive value, its left for a negative.
      const int markLeft = item.Value >= 0 ? right - 2 - kMarkSize : left + 2;
      const int markTop = y + s - kMarkSize / 2;
      dc.DrawPicture({markLeft, markTop, markLeft + kMarkSize, markTop + kMarkSize},
                     kHasSonsPicture);
    }
  }
  dc.SetTextColor(platform::kBlack);
  dc.DrawLine({zero, plot.top}, {zero, plot.bottom});
}

int BarAt(const TChartPicture& chart, const platform::Rect& plot, platform::Point click) {
  const BarLayout layout = Layout(chart, plot);
  if (layout.slot < kMinSlot) return -1;
  if (click.x < plot.left || click.x >= plot.right) return -1;
  const std::vector<int> starts = BarStarts(chart, plot, layout.slot);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    if (click.y >= starts[i] && click.y < starts[i] + 2 * layout.slot) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace analysis::detail
