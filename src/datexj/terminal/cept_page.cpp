#include "datexj/terminal/cept_page.h"

namespace datexj {
namespace {

// Colour tables 0 and 1 as a terminal starts: full and half intensity of black, red,
// green, yellow, blue, magenta, cyan, white. Tables 2 and 3 are the redefinable ones
// and start as copies of 0 and 1.
constexpr std::array<CeptColour, 8> kFull = {{{0, 0, 0},
                                              {15, 0, 0},
                                              {0, 15, 0},
                                              {15, 15, 0},
                                              {0, 0, 15},
                                              {15, 0, 15},
                                              {0, 15, 15},
                                              {15, 15, 15}}};
constexpr std::array<CeptColour, 8> kHalf = {
    {{0, 0, 0}, {7, 0, 0}, {0, 7, 0}, {7, 7, 0}, {0, 0, 7}, {7, 0, 7}, {0, 7, 7}, {7, 7, 7}}};

bool Inside(int row, int column) {
  return row >= 1 && row <= kCeptRows && column >= 1 && column <= kCeptColumns;
}

CeptCell& Outside() {
  static CeptCell cell;
  cell = CeptCell{};
  return cell;
}

}  // namespace

char32_t SextantCharacter(unsigned bits) {
  bits &= 0x3F;
  // The sextant block of Unicode's legacy computing symbols holds all patterns but the
  // empty one, the two half blocks and the full block, which have older code points.
  if (bits == 0) return U' ';
  if (bits == 0x15) return U'\u258C';  // left column
  if (bits == 0x2A) return U'\u2590';  // right column
  if (bits == 0x3F) return U'\u2588';
  unsigned index = bits - 1;
  if (bits > 0x15) --index;
  if (bits > 0x2A) --index;
  return static_cast<char32_t>(0x1FB00 + index);
}

void AppendUtf8(std::string& out, char32_t ch) {
  const auto c = static_cast<std::uint32_t>(ch);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

CeptPage::CeptPage() {
  ResetPalette();
}

const CeptCell& CeptPage::At(int row, int column) const {
  if (!Inside(row, column)) return Outside();
  return m_cells[static_cast<std::size_t>((row - 1) * kCeptColumns + (column - 1))];
}

CeptCell& CeptPage::At(int row, int column) {
  if (!Inside(row, column)) return Outside();
  return m_cells[static_cast<std::size_t>((row - 1) * kCeptColumns + (column - 1))];
}

void CeptPage::Clear() {
  m_cells.fill(CeptCell{});
  cursorRow = 1;
  cursorColumn = 1;
}

void CeptPage::ResetPalette() {
  for (std::size_t i = 0; i < 8; ++i) {
    palette[i] = kFull[i];
    palette[8 + i] = kHalf[i];
    palette[16 + i] = kFull[i];
    palette[24 + i] = kHalf[i];
  }
}

std::string CeptPage::RowText(int row, int firstColumn, int count) const {
  std::string out;
  for (int column = firstColumn; column < firstColumn + count; ++column) {
    if (!Inside(row, column)) continue;
    const CeptCell& cell = At(row, column);
    if (cell.covered) {
      out += ' ';
    } else if (cell.set == CeptSet::kDrcs || cell.set == CeptSet::kSmoothMosaic) {
      AppendUtf8(out, U'\u2592');
    } else {
      AppendUtf8(out, cell.ch);
    }
  }
  return out;
}

std::string CeptPage::RowTextForPrint(int row, int firstColumn, int count, char nonAscii,
                                      char graphics) const {
  std::string out;
  for (int column = firstColumn; column < firstColumn + count; ++column) {
    if (!Inside(row, column)) continue;
    const CeptCell& cell = At(row, column);
    if (cell.covered) {
      out += ' ';
    } else if (cell.IsGraphic()) {
      out += graphics;
    } else if (cell.ch < 0x20 || cell.ch > 0x7E) {
      out += nonAscii;
    } else {
      out += static_cast<char>(cell.ch);
    }
  }
  return out;
}

}  // namespace datexj
