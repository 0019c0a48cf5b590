// Pie: the ellipse fills the plot area; slices run counter-clockwise from the right, each
// spanning its share of the sum. The separated item stands out along its mid angle; the
// labels stand on a ring 1.2 times the radii.

#include <cmath>

#include "analysis/chart_drawing_p.h"
#include "analysis/colour_sequence.h"
#include "base/number_text.h"

namespace analysis::detail {
namespace {

// The pie's own value of pi: the slices of a full pie end a hair short of the start.
constexpr double kPi = 3.141592;
constexpr double kSeparation = 9.8;
constexpr double kLabelRing = 1.2;
constexpr int kMarkSize = 8;
constexpr int kValueLineOffset = 13;

struct PieLayout {
  double cx = 0, cy = 0, rx = 0, ry = 0;
};

PieLayout Layout(const platform::Rect& plot) {
  return {(plot.left + plot.right) / 2.0, (plot.top + plot.bottom) / 2.0, plot.Width() / 2.0,
          plot.Height() / 2.0};
}

// Screen angles: 0 points right, negative angles turn counter-clockwise on the screen.
platform::Point OnEllipse(const PieLayout& pie, double angle, double scale) {
  return {RoundPixel(pie.cx + scale * pie.rx * std::cos(angle)),
          RoundPixel(pie.cy + scale * pie.ry * std::sin(angle))};
}

double Span(const TChartPicture& chart, const ChartItem& item) {
  return chart.Sum() != 0.0 ? item.Value / chart.Sum() * 2.0 * kPi : 0.0;
}

}  // namespace

void DrawPie(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot) {
  const PieLayout pie = Layout(plot);
  const ChartItems& items = chart.Items();
  dc.SetPen({platform::PenStyle::Solid, 1, platform::kBlack});
  PieColourSequence colours(8);
  std::vector<double> mids;
  double start = 0.0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const double span = Span(chart, items[i]);
    const double mid = start - span / 2.0;
    mids.push_back(mid);
    int dx = 0;
    int dy = 0;
    if (items.size() > 1 && static_cast<int>(i) + 1 == chart.Separated()) {
      dx = RoundPixel(pie.rx * std::cos(mid) / kSeparation);
      dy = RoundPixel(pie.ry * std::sin(mid) / kSeparation);
    }
    platform::Point from = OnEllipse(pie, start, 1.0);
    platform::Point to = OnEllipse(pie, start - span, 1.0);
    from = {from.x + dx, from.y + dy};
    to = {to.x + dx, to.y + dy};
    dc.SetBrush({platform::BrushStyle::Solid, PaletteColor(colours.Next()), {}});
    // Equal rays draw the whole ellipse: a slice too thin for its two rays to part on
    // the pixel grid is left out rather than covering the others (a slice of nearly the
    // whole pie may well be drawn whole).
    if (items.size() > 1 && from == to && span < kPi) {
      start -= span;
      continue;
    }
    dc.DrawPie({plot.left + dx, plot.top + dy, plot.right + dx, plot.bottom + dy}, from, to);
    start -= span;
  }

  for (std::size_t i = 0; i < items.size(); ++i) {
    const ChartItem& item = items[i];
    if (item.HasSons) {
      const platform::Point at = OnEllipse(pie, mids[i], kLabelRing / 2.0);
      dc.DrawPicture(
          {at.x - kMarkSize / 2, at.y - kMarkSize / 2, at.x + kMarkSize / 2, at.y + kMarkSize / 2},
          kHasSonsPicture);
    }
    if (item.Label.empty()) continue;
    const bool separated = static_cast<int>(i) + 1 == chart.Separated();
    dc.SetTextColor(separated ? platform::kWhite : platform::kBlack);
    const platform::Point at = OnEllipse(pie, mids[i], kLabelRing);
    TextAt(dc, at, item.Label, HAlign::kCenter, VAlign::kBottom);
    TextAt(dc, {at.x, at.y + kValueLineOffset}, chart.ValueText(item.Value, true), HAlign::kCenter,
           VAlign::kBottom);
  }

  dc.SetTextColor(platform::kBlack);
  std::string total = base::FormatNumber(chart.Sum(), chart.Decimals(), true) + " " + chart.Unit();
  if (total.size() > kValueTextCapacity) total = "????";
  TextAt(dc, {plot.left - 30, plot.bottom + 22}, "Gesamt: " + total, HAlign::kLeft,
         VAlign::kBottom);
}

int SliceAt(const TChartPicture& chart, const platform::Rect& plot, platform::Point click) {
  const PieLayout pie = Layout(plot);
  if (pie.rx <= 0 || pie.ry <= 0) return -1;
  const double dx = (click.x - pie.cx) / pie.rx;
  const double dy = (click.y - pie.cy) / pie.ry;
  if (dx == 0.0 && dy == 0.0) return -1;
  // Counter-clockwise from the right, 0 ... 2 pi.
  double angle = -std::atan2(dy, dx);
  if (angle < 0) angle += 2.0 * std::acos(-1.0);
  double end = 0.0;
  const ChartItems& items = chart.Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    end += Span(chart, items[i]);
    if (angle < end) return static_cast<int>(i);
  }
  // The sliver the pie's short pi leaves belongs to the last slice.
  return items.empty() ? -1 : static_cast<int>(items.size()) - 1;
}

}  // namespace analysis::detail
