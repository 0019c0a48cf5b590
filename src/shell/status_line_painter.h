#pragma once

#include "platform/draw_context.h"
#include "shell/status_line.h"

namespace shell {

// The font of the field texts: a bold variable-pitch face like the old system font.
platform::Font StatusLineFont();

// Paints the whole status line, `width` pixels wide and TStatusLine::kHeight high:
// the background of its style between the two 3-pixel edges, the edges, every visible
// separator (6 pixels from its x) and each non-empty text in its field, one line,
// vertically centred, aligned as set, transparent, in its colour (dark blue while
// highlighted). A blocked line paints nothing.
void PaintStatusLine(platform::DrawContext& dc, const TStatusLine& line, int width);

// Repaints field i alone: its rectangle filled with the style's fill colour, then its
// text. A blocked line paints nothing.
void PaintStatusField(platform::DrawContext& dc, const TStatusLine& line, int i, int width);

}  // namespace shell
