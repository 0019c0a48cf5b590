/*
 * Draws a TStatusLine through a DrawContext, either whole or one field at a time. The full paint
 * works in layers, each over the last: background, edges, visible separators, then texts. Both
 * entry points leave at once when the line is blocked, and both set the font and the transparent
 * mode before they call PaintText, which sets only the text colour itself. Field positions come
 * from the line's own FieldSpan.
 */
#include "shell/status_line_painter.h"

namespace shell {
namespace {

constexpr platform::Color kWhite{255, 255, 255};
constexpr platform::Color kShadow{128, 128, 128};
constexpr platform::Color kFace{192, 192, 192};
constexpr int kH = TStatusLine::kHeight;

platform::Color ToColor(Rgb c) {
  return platform::Color{c.red, c.green, c.blue};
}

platform::Brush Solid(platform::Color c) {
  return platform::Brush{platform::BrushStyle::Solid, c, {}};
}

void Line(platform::DrawContext& dc, platform::Color c, platform::Point a, platform::Point b) {
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, c});
  dc.DrawLine(a, b);
}

// The style's background: its fill with a light line below the top and a shadow line
// above the bottom, so the fields look sunk into the frame.
void PaintBackground(platform::DrawContext& dc, int style, int width) {
  const platform::Color fill = ToColor(TStatusLine::StyleFill(style));
  dc.FillRect(platform::Rect{TStatusLine::kEdgeWidth, 0, width - TStatusLine::kEdgeWidth, kH},
              Solid(fill));
  Line(dc, kWhite, {TStatusLine::kEdgeWidth, 1}, {width - TStatusLine::kEdgeWidth, 1});
  Line(dc, kShadow, {TStatusLine::kEdgeWidth, kH - 2}, {width - TStatusLine::kEdgeWidth, kH - 2});
}

// Each edge is 3 pixels wide; for width 400 the right one fills from 397, with the light line at
// 397 and the shadow at 399.
void PaintEdges(platform::DrawContext& dc, int width) {
  dc.FillRect(platform::Rect{0, 0, TStatusLine::kEdgeWidth, kH}, Solid(kFace));
  Line(dc, kWhite, {0, 0}, {0, kH});
  Line(dc, kShadow, {2, 1}, {2, kH - 1});
  dc.FillRect(platform::Rect{width - TStatusLine::kEdgeWidth, 0, width, kH}, Solid(kFace));
  Line(dc, kWhite, {width - 3, 1}, {width - 3, kH - 1});
  Line(dc, kShadow, {width - 1, 0}, {width - 1, kH});
}

// A groove between two fields, 6 pixels wide from x.
void PaintSeparator(platform::DrawContext& dc, int x) {
  dc.FillRect(platform::Rect{x, 0, x + TStatusLine::kSeparatorWidth, kH}, Solid(kFace));
  // A separator at 100 fills 100 to 105, with shadow at 102 and light at 103; the next field
  // starts at 107.
  Line(dc, kShadow, {x + 2, 1}, {x + 2, kH - 1});
  Line(dc, kWhite, {x + 3, 1}, {x + 3, kH - 1});
}

// Everything but left and right is centred. The unqualified names are the callers' values 1 and 2,
// the platform ones are drawing flags.
unsigned AlignFlags(int align) {
  unsigned flags = platform::kAlignVCenter | platform::kSingleLine;
  if (align == kAlignLeft) return flags | platform::kAlignLeft;
  if (align == kAlignRight) return flags | platform::kAlignRight;
  return flags | platform::kAlignCenter;
}

void PaintText(platform::DrawContext& dc, const TStatusLine& line, int i, int width) {
  const std::string& text = line.Text(i);
  if (text.empty()) return;
  const StatusSpan span = line.FieldSpan(i, width);
  // A separator left of the field's start, or a narrow line, can turn the span around; then there
  // is no room for text.
  if (span.right <= span.left) return;
  dc.SetTextColor(ToColor(line.DrawColour(i)));
  dc.DrawText(platform::Rect{span.left, 0, span.right, kH}, text, AlignFlags(line.Align(i)));
}

}  // namespace

platform::Font StatusLineFont() {
  platform::Font font;
  font.face = "Arial";
  font.height = -12;
  font.weight = 700;
  return font;
}

void PaintStatusLine(platform::DrawContext& dc, const TStatusLine& line, int width) {
  if (line.IsBlocked()) return;
  PaintBackground(dc, line.Style(), width);
  PaintEdges(dc, width);
  for (int i = 1; i <= TStatusLine::kSeparators; ++i) {
    if (line.SeparatorVisible(i, width)) PaintSeparator(dc, line.Separator(i));
  }
  dc.SetFont(StatusLineFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, kWhite);
  for (int i = 1; i <= TStatusLine::kFields; ++i) PaintText(dc, line, i, width);
}

void PaintStatusField(platform::DrawContext& dc, const TStatusLine& line, int i, int width) {
  if (line.IsBlocked() || i < 1 || i > TStatusLine::kFields) return;
  const StatusSpan span = line.FieldSpan(i, width);
  if (span.right <= span.left) return;
  // Rows 2 to 20 are filled, which spares the light line at row 1 and the shadow line at row 21.
  dc.FillRect(platform::Rect{span.left, 2, span.right, kH - 2},
              Solid(ToColor(TStatusLine::StyleFill(line.Style()))));
  dc.SetFont(StatusLineFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, kWhite);
  PaintText(dc, line, i, width);
}

}  // namespace shell
