/*
 * Paints one colour item, filling it first and outlining it only when focused, so the dotted frame
 * is drawn after the fill.
 */
#include "safety/colour_swatch.h"

#include "safety/account_colours.h"

namespace safety {

void DrawColourSwatch(platform::DrawContext& dc, const platform::Rect& item, int colourIndex,
                      bool focused) {
  const Rgb rgb = AccountColour(colourIndex);
  platform::Brush fill;
  fill.style = platform::BrushStyle::Solid;
  fill.color = {rgb.red, rgb.green, rgb.blue};
  dc.FillRect({item.left + 1, item.top + 1, item.right, item.bottom - 2}, fill);
  if (!focused) return;
  platform::Pen dotted;
  dotted.style = platform::PenStyle::Dot;
  dotted.width = 1;
  dc.SetPen(dotted);
  // Without the null brush the rectangle would also fill its inside and cover the colour.
  platform::Brush hollow;
  hollow.style = platform::BrushStyle::Null;
  dc.SetBrush(hollow);
  dc.DrawRectangle(item);
}

}  // namespace safety
