#pragma once

// Draws a CEPT page into a rectangle with QPainter: 40 x 24 cells of whole pixels, as
// large as fit, centred inside a black border. Characters of the
// primary and supplementary sets with the "Terminal DxJ" font (or a fixed-pitch stand-in
// when it is not installed); block mosaics as filled sixths of the cell, DRCS characters
// from their 12 x 10 patterns, the smooth-mosaic set as a shaded cell.

#include <QRect>

#include "datexj/terminal/cept_page.h"

class QPainter;

namespace terminal {

struct PageLayout {
  QRect page;  // the 40 x 24 cells
  int border = 0;
};

// Display flags of the parameter block: 1 draw graphics, 2 colours, 4 sizes.
PageLayout LayoutPage(const QRect& area);
void PaintPage(QPainter& painter, const QRect& area, const datexj::CeptPage& page,
               unsigned displayFlags, bool flashPhase);

}  // namespace terminal
