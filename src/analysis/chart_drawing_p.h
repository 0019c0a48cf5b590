#pragma once

// The kinds' drawings and hit tests, and the helpers they share.

#include <string_view>

#include "analysis/chart_picture.h"
#include "platform/draw_context.h"

namespace analysis::detail {

// The font of every chart text: 13 units high, normal weight; a sans-serif of that size
// stands in where "MS Sans Serif" is missing.
platform::Font ChartFont();

enum class HAlign { kLeft, kCenter, kRight };
enum class VAlign { kTop, kBottom };
// `text` placed at `anchor` as GDI's text alignment would: the anchor is the left, the
// centre or the right end, and the top or the bottom edge of the text.
void TextAt(platform::DrawContext& dc, platform::Point anchor, std::string_view text, HAlign h,
            VAlign v);

int RoundPixel(double value);

// The value axis over `length` pixels: where `value` lies, counted from the low end.
int AxisOffset(const TChartPicture& chart, double value, int length);
// 10 to the power of the whole part of log10(range).
double GridStep(double range);
// The grid values: step, 2 step, ... below the maximum and -step, ... above the minimum.
std::vector<double> GridValues(const TChartPicture& chart);

void DrawColumns(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot);
void DrawBars(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot);
void DrawPie(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot);
void DrawLines(const TChartPicture& chart, platform::DrawContext& dc, const platform::Rect& plot);

// The 0-based item under `click`, or -1.
int ColumnAt(const TChartPicture& chart, const platform::Rect& plot, platform::Point click);
int BarAt(const TChartPicture& chart, const platform::Rect& plot, platform::Point click);
int SliceAt(const TChartPicture& chart, const platform::Rect& plot, platform::Point click);

}  // namespace analysis::detail
