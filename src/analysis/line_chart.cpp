// Lines: one polyline per series over the points of the course, a dotted grid, and the
// date labels of the first series under the plot area in two alternating rows.

#include <cstddef>
#include <string>

#include "analysis/chart_drawing_p.h"
#include "analysis/colour_sequence.h"

namespace analysis::detail {
namespace {

constexpr int kFirstSeriesColour = 2;
constexpr int kLabelRowDistance = 12;

int ValueY(const TChartPicture& chart, const platform::Rect& plot, double value) {
  return plot.bottom - AxisOffset(chart, value, plot.Height());
}

std::string_view BeforeBar(std::string_view label) {
  return label.substr(0, label.find('|'));
}

std::string_view AfterBar(std::string_view label) {
  const std::size_t bar = label.find('|');
  return bar == std::string_view::npos ? std::string_view() : label.substr(bar + 1);
}

}  // namespace

void DrawLines(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot) {
  const int p = chart.Points();
  if (p <= 0) return;
  const int d = plot.Width() / (p + 1);
  if (d < 1) return;
  const int zero = ValueY(chart, plot, 0.0);
  const ChartItems& items = chart.Items();
  const auto x = [&](int k) { return plot.left + (k + 1) * d; };

  const platform::Pen solid{platform::PenStyle::Solid, 1, platform::kBlack};
  const platform::Pen dotted{platform::PenStyle::Dot, 1, platform::kBlack};
  dc.SetTextColor(platform::kBlack);
  dc.SetPen(solid);
  dc.DrawPolyline({{plot.left + 10, plot.bottom},
                   {plot.left, plot.bottom},
                   {plot.left, plot.top},
                   {plot.left + 10, plot.top}});
  dc.SetPen(dotted);
  for (int k = 0; k < p; ++k) {
    if (!items[static_cast<std::size_t>(k)].Label.empty())
      dc.DrawLine({x(k), plot.top}, {x(k), plot.bottom});
  }
  dc.SetPen(solid);
  dc.DrawLine({plot.left, zero}, {plot.right, zero});
  TextAt(dc, {plot.left - 4, plot.top + 3}, chart.ValueText(chart.Maximum(), true), HAlign::kRight,
         VAlign::kBottom);
  if (chart.Maximum() != 0.0)
    TextAt(dc, {plot.left - 4, zero + 3}, "0", HAlign::kRight, VAlign::kBottom);
  if (chart.Minimum() != 0.0) {
    TextAt(dc, {plot.left - 4, plot.bottom + 3}, chart.ValueText(chart.Minimum(), true),
           HAlign::kRight, VAlign::kBottom);
  }
  dc.SetPen(dotted);
  for (const double value : GridValues(chart)) {
    const int y = ValueY(chart, plot, value);
    dc.DrawLine({plot.left, y}, {plot.right, y});
    TextAt(dc, {plot.left - 4, y + 3}, chart.ValueText(value, false), HAlign::kRight,
           VAlign::kBottom);
  }

  PieColourSequence colours(kFirstSeriesColour);
  for (int s = 0; s < chart.Series(); ++s) {
    const platform::Color colour = PaletteColor(s == 0 ? kFirstSeriesColour : colours.Next());
    const std::size_t base = static_cast<std::size_t>(s) * static_cast<std::size_t>(p);
    std::vector<platform::Point> line;
    for (int k = 0; k < p; ++k) {
      line.push_back({x(k), ValueY(chart, plot, items[base + static_cast<std::size_t>(k)].Value)});
    }
    dc.SetPen({platform::PenStyle::Solid, 2, colour});
    dc.DrawPolyline(line);

    if (s == 0) {
      dc.SetTextColor(platform::kBlack);
      int row = 0;
      for (int k = 0; k < p; ++k) {
        const std::string_view label = BeforeBar(items[static_cast<std::size_t>(k)].Label);
        if (label.empty()) continue;
        TextAt(dc, {x(k), plot.bottom + 4 + row * kLabelRowDistance}, label, HAlign::kCenter,
               VAlign::kTop);
        row = 1 - row;
      }
    }

    // The name beside the line: series 1, 3, 5 at its start, 2 and 4 at its end; on the
    // side away from where the line goes on, so that it does not cross the text.
    const std::string_view name = AfterBar(items[base].Label);
    if (name.empty()) continue;
    const bool atStart = s % 2 == 0;
    const platform::Point anchor = atStart ? line.front() : line.back();
    const platform::Point neighbour =
        line.size() < 2 ? anchor : (atStart ? line[1] : line[line.size() - 2]);
    const bool below = neighbour.y < anchor.y;
    dc.SetTextColor(colour);
    TextAt(dc, {atStart ? anchor.x + 4 : anchor.x - 4, below ? anchor.y + 4 : anchor.y - 4}, name,
           atStart ? HAlign::kLeft : HAlign::kRight, below ? VAlign::kTop : VAlign::kBottom);
  }
  dc.SetTextColor(platform::kBlack);
}

}  // namespace analysis::detail
