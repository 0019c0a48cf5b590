#pragma once

// One owner-drawn item of the colour list of the settings dialog: a rectangle filled
// with the colour, inset by one pixel at the left and top and two at the bottom, and a
// dotted focus rectangle round the item while it has the focus.

#include "platform/draw_context.h"

namespace safety {

// `colourIndex` 1-15 (others draw as colour 1).
void DrawColourSwatch(platform::DrawContext& dc, const platform::Rect& item, int colourIndex,
                      bool focused);

}  // namespace safety
