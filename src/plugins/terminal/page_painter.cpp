#include "plugins/terminal/page_painter.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QString>

#include <algorithm>

namespace terminal {
namespace {

QColor ToColour(const datexj::CeptColour& c) {
  return QColor(c.r * 17, c.g * 17, c.b * 17);
}

QFont TerminalFont(int pixelHeight) {
  QFont font(QStringLiteral("Terminal DxJ"));
  if (!QFontInfo(font).exactMatch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::TypeWriter);
  font.setPixelSize(std::max(pixelHeight, 4));
  return font;
}

}  // namespace

PageLayout LayoutPage(const QRect& area) {
  // Whole pixels per cell, as large as fits; the rest is the border around the page.
  const int cellW = std::max(1, area.width() / datexj::kCeptColumns);
  const int cellH = std::max(1, area.height() / datexj::kCeptRows);
  const int w = cellW * datexj::kCeptColumns;
  const int h = cellH * datexj::kCeptRows;
  PageLayout layout;
  layout.page = QRect(area.x() + (area.width() - w) / 2, area.y() + (area.height() - h) / 2, w, h);
  layout.border = std::max(0, (area.width() - w) / 2);
  return layout;
}

void PaintPage(QPainter& painter, const QRect& area, const datexj::CeptPage& page,
               unsigned displayFlags, bool flashPhase) {
  const bool graphics = (displayFlags & 1u) != 0;
  const bool colours = (displayFlags & 2u) != 0;
  const bool sizes = (displayFlags & 4u) != 0;
  painter.fillRect(area, Qt::black);
  const PageLayout layout = LayoutPage(area);
  const int cw = layout.page.width() / datexj::kCeptColumns;
  const int ch = layout.page.height() / datexj::kCeptRows;
  const QFont normalFont = TerminalFont(ch);
  // Font and pen change only where the page changes them (setting them is the costly
  // part of a cell).
  int fontCells = 0;
  QRgb pen = 0;
  bool penSet = false;
  for (int row = 1; row <= datexj::kCeptRows; ++row) {
    for (int column = 1; column <= datexj::kCeptColumns; ++column) {
      const datexj::CeptCell& cell = page.At(row, column);
      if (cell.covered && sizes) continue;
      int wCells = 1, hCells = 1;
      if (sizes) {
        if (cell.size == datexj::CeptSize::kDoubleWidth ||
            cell.size == datexj::CeptSize::kDoubleSize)
          wCells = 2;
        if (cell.size == datexj::CeptSize::kDoubleHeight ||
            cell.size == datexj::CeptSize::kDoubleSize)
          hCells = 2;
      }
      const QRect r(layout.page.x() + (column - 1) * cw, layout.page.y() + (row - 1) * ch,
                    cw * wCells, ch * hCells);
      QColor fg = colours ? ToColour(page.palette[cell.fg % datexj::kCeptPaletteSize]) : Qt::white;
      QColor bg = colours ? ToColour(page.palette[cell.bg % datexj::kCeptPaletteSize]) : Qt::black;
      if (cell.inverted) std::swap(fg, bg);
      painter.fillRect(r, bg);
      if (cell.covered) continue;
      if ((cell.flash && flashPhase) || cell.conceal) continue;
      if (cell.set == datexj::CeptSet::kMosaic && graphics) {
        const unsigned bits = (cell.code & 0x1Fu) | ((cell.code & 0x40u) ? 0x20u : 0u);
        for (int part = 0; part < 6; ++part) {
          if (!(bits & (1u << part))) continue;
          const int x0 = r.x() + (part % 2) * r.width() / 2;
          const int x1 = r.x() + (part % 2 + 1) * r.width() / 2;
          const int y0 = r.y() + (part / 2) * r.height() / 3;
          const int y1 = r.y() + (part / 2 + 1) * r.height() / 3;
          QRect block(x0, y0, x1 - x0, y1 - y0);
          if (cell.underline) block.adjust(0, 0, -1, -1);  // separated mosaics
          painter.fillRect(block, fg);
        }
        continue;
      }
      if (cell.set == datexj::CeptSet::kDrcs && graphics) {
        const auto& pattern = page.drcs[static_cast<std::size_t>(
            std::clamp<int>(cell.code, datexj::kDrcsFirstCode, datexj::kDrcsLastCode) -
            datexj::kDrcsFirstCode)];
        for (int y = 0; y < datexj::kDrcsHeight; ++y) {
          for (int x = 0; x < datexj::kDrcsWidth; ++x) {
            if (!(pattern.rows[static_cast<std::size_t>(y)] & (0x800u >> x))) continue;
            const int x0 = r.x() + x * r.width() / datexj::kDrcsWidth;
            const int x1 = r.x() + (x + 1) * r.width() / datexj::kDrcsWidth;
            const int y0 = r.y() + y * r.height() / datexj::kDrcsHeight;
            const int y1 = r.y() + (y + 1) * r.height() / datexj::kDrcsHeight;
            painter.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), fg);
          }
        }
        continue;
      }
      if (cell.set == datexj::CeptSet::kSmoothMosaic && graphics) {
        painter.fillRect(r, QBrush(fg, Qt::Dense4Pattern));
        continue;
      }
      if (cell.ch == U' ') continue;
      const int cells = hCells * 2 + wCells;
      if (cells != fontCells) {
        QFont font = normalFont;
        font.setPixelSize(std::max(4, ch * hCells));
        if (wCells == 2) font.setStretch(200);
        painter.setFont(font);
        fontCells = cells;
      }
      if (!penSet || fg.rgb() != pen) {
        painter.setPen(fg);
        pen = fg.rgb();
        penSet = true;
      }
      const char32_t c = cell.ch;
      painter.drawText(r, Qt::AlignCenter, QString::fromUcs4(&c, 1));
      if (cell.underline) painter.drawLine(r.bottomLeft(), r.bottomRight());
    }
  }
  if (page.cursorVisible) {
    const QRect r(layout.page.x() + (page.cursorColumn - 1) * cw,
                  layout.page.y() + page.cursorRow * ch - 2, cw, 2);
    painter.fillRect(r, Qt::white);
  }
}

}  // namespace terminal
