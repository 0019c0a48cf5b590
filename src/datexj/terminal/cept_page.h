#pragma once

// CeptPage: the 40 x 24 character page of a videotex terminal as the CEPT decoder
// (cept_decoder.h) leaves it: per cell the character (which set it came from and its
// 7-bit code), the colours as palette indexes, size and the display attributes; the
// 32-colour palette; the downloaded DRCS patterns. Row 24 is the status row.
//
// Rows and columns count from 1 as the terminal addresses them.

#include <array>
#include <cstdint>
#include <string>

namespace datexj {

inline constexpr int kCeptRows = 24;
inline constexpr int kCeptColumns = 40;
inline constexpr int kCeptStatusRow = 24;
inline constexpr int kCeptPaletteSize = 32;
// A DRCS character is 12 pixels wide and 10 rows high; codes 0x21-0x7E.
inline constexpr int kDrcsWidth = 12;
inline constexpr int kDrcsHeight = 10;
inline constexpr int kDrcsFirstCode = 0x21;
inline constexpr int kDrcsLastCode = 0x7E;
inline constexpr int kDrcsCount = kDrcsLastCode - kDrcsFirstCode + 1;

// The character set a cell's character was taken from.
enum class CeptSet : std::uint8_t {
  kPrimary,        // G0 Latin primary set (ASCII)
  kMosaic,         // 2nd supplementary mosaic set: 2 x 3 block mosaics
  kSupplementary,  // supplementary set: accents, symbols, further letters
  kSmoothMosaic,   // 3rd supplementary mosaic set: smooth mosaics and line drawing
  kDrcs,           // a downloaded character
};

// Character size; the halves of a double-size character that lie in the neighbouring
// cells are marked kCovered there.
enum class CeptSize : std::uint8_t { kNormal, kDoubleHeight, kDoubleWidth, kDoubleSize };

struct CeptCell {
  char32_t ch = U' ';  // the character as Unicode (mosaics as sextant block characters)
  CeptSet set = CeptSet::kPrimary;
  std::uint8_t code = 0x20;  // 7-bit code within `set`
  std::uint8_t fg = 7;       // palette index, 0-31
  std::uint8_t bg = 0;
  CeptSize size = CeptSize::kNormal;
  bool covered = false;  // lower or right half of a neighbour's double-size character
  bool flash = false;
  bool conceal = false;
  bool underline = false;  // "lining"; separated mosaics in the mosaic set
  bool inverted = false;

  bool IsGraphic() const { return set != CeptSet::kPrimary && set != CeptSet::kSupplementary; }
  friend bool operator==(const CeptCell&, const CeptCell&) = default;
};

// One palette entry, 4 bits per component as the colour definition carries them.
struct CeptColour {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const CeptColour&, const CeptColour&) = default;
};

struct DrcsPattern {
  std::array<std::uint16_t, kDrcsHeight> rows{};  // bit 11 is the leftmost pixel
  bool defined = false;
};

class CeptPage {
public:
  CeptPage();

  const CeptCell& At(int row, int column) const;
  CeptCell& At(int row, int column);

  // Every cell a space in white on black; palette and DRCS stay.
  void Clear();
  // The palette as a terminal starts with it.
  void ResetPalette();

  // `count` characters of `row` from `firstColumn` as UTF-8 (cells outside the page are
  // left out). Graphics characters come as their Unicode block characters, DRCS as U+2592.
  std::string RowText(int row, int firstColumn, int count) const;
  // The same for printing: characters outside ASCII become `nonAscii`, graphics and DRCS
  // characters `graphics` (both single bytes, as the print set-up holds them).
  std::string RowTextForPrint(int row, int firstColumn, int count, char nonAscii,
                              char graphics) const;

  std::array<CeptColour, kCeptPaletteSize> palette;
  std::array<DrcsPattern, kDrcsCount> drcs;
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = false;

private:
  std::array<CeptCell, kCeptRows * kCeptColumns> m_cells;
};

// The Unicode character of a 2 x 3 mosaic with the six bits top-left, top-right,
// middle-left, middle-right, bottom-left, bottom-right (bit 0 .. bit 5).
char32_t SextantCharacter(unsigned bits);

// Appends `ch` to `out` as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace datexj
