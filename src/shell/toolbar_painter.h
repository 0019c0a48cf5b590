#pragma once

#include <functional>

#include "platform/draw_context.h"
#include "shell/toolbar.h"

namespace shell {

// Tells whether the picture of a bitmap resource exists.
using BitmapExists = std::function<bool(int resourceId)>;

// Paints the toolbar strip `width` pixels wide: a black line along y = 19; for each
// button from x = 0 its frame (down while it is the pressed button over itself), its
// picture at (x + 1, 1), greyed through the mask when disabled, and a 1-pixel separator
// line after every button but the last; the rest of the strip light grey. A button
// whose picture is missing shows bitmap 93.
void PaintToolbar(platform::DrawContext& dc, const TToolbar& toolbar, int width,
                  const BitmapExists& exists);

}  // namespace shell
