/*
 * Holds the state of the four-field status line and answers layout questions about it; nothing is
 * drawn here. Callers number fields from 1 to 4 and separators from 1 to 3, while the arrays count
 * from 0, hence the i - 1 in the accesses. Setters that take a field, separator or style number
 * check it before they store, so an error leaves the state as it was. Blocking only sets a flag:
 * the other setters go on storing, and the painter looks at the flag.
 */
#include "shell/status_line.h"

#include <utility>

#include "shell/text_cut.h"

namespace shell {
namespace {

// Fill colours of the 17 styles. Style 0 is the normal grey look, style 7 the warm
// yellow of simulation mode; the rest are offered to callers that mark a state.
constexpr std::array<Rgb, TStatusLine::kStyles> kStyleFills = {{
    {192, 192, 192},  // 0 normal
    {160, 160, 164},  // 1 medium grey
    {128, 128, 128},  // 2 dark grey
    {255, 255, 255},  // 3 white
    {255, 251, 240},  // 4 cream
    {192, 220, 192},  // 5 pale green
    {166, 202, 240},  // 6 sky blue
    {255, 224, 128},  // 7 simulation mode
    {255, 192, 192},  // 8 rose
    {192, 192, 255},  // 9 lavender
    {192, 255, 255},  // 10 pale cyan
    {255, 255, 192},  // 11 pale yellow
    {224, 224, 224},  // 12 light grey
    {0, 128, 128},    // 13 teal
    {128, 0, 0},      // 14 maroon
    {0, 0, 128},      // 15 navy
    {0, 128, 0},      // 16 green
}};

}  // namespace

const char* StatusErrorText(StatusError error) {
  switch (error) {
    case StatusError::None:
      return "";
    case StatusError::IllegalField:
      return "Illegal Field specified!";
    case StatusError::AlreadyBlocked:
      return "Statusline already blocked!";
    case StatusError::NotBlocked:
      return "Statusline not blocked!";
    case StatusError::IllegalStyle:
      return "Illegal Style specified!";
  }
  // Reached only by a value outside the enumeration, as every enumerator returns above.
  return "";
}

TStatusLine::TStatusLine() {
  m_aligns.fill(kAlignCentre);
}

StatusError TStatusLine::SetSeparator(int i, int x) {
  if (i < 1 || i > kSeparators) return StatusError::IllegalField;
  m_separators[i - 1] = x;
  return StatusError::None;
}

StatusError TStatusLine::SetStatus(int sep1, int sep2, int sep3, std::optional<std::string> text1,
                                   std::optional<std::string> text2,
                                   std::optional<std::string> text3,
                                   std::optional<std::string> text4) {
  const std::array<int, kSeparators> seps = {sep1, sep2, sep3};
  for (int i = 0; i < kSeparators; ++i) {
    // -1 keeps the old position, while 0 is stored and removes the separator.
    if (seps[i] != -1) m_separators[i] = seps[i];
  }
  std::array<std::optional<std::string>, kFields> texts = {std::move(text1), std::move(text2),
                                                           std::move(text3), std::move(text4)};
  for (int i = 0; i < kFields; ++i) {
    if (texts[i]) m_texts[i] = CutCharacters(*texts[i], kMaxText);
  }
  return StatusError::None;
}

StatusError TStatusLine::ShowStatusText(int i, const std::string& text) {
  const StatusError error = SetText(i, text);
  // One number holds the highlight, so a new field takes it over from the previous one; a refused
  // field leaves it alone.
  if (error == StatusError::None) m_highlighted = i;
  return error;
}

StatusError TStatusLine::SetText(int i, const std::string& text) {
  if (!IsField(i)) return StatusError::IllegalField;
  m_texts[i - 1] = CutCharacters(text, kMaxText);
  return StatusError::None;
}

StatusError TStatusLine::SetFieldColour(int i, Rgb colour) {
  if (!IsField(i)) return StatusError::IllegalField;
  m_colours[i - 1] = colour;
  return StatusError::None;
}

StatusError TStatusLine::SetFieldAlign(int i, int align) {
  if (!IsField(i)) return StatusError::IllegalField;
  if (align < kAlignLeft || align > kAlignCentre) return StatusError::IllegalField;
  m_aligns[i - 1] = align;
  return StatusError::None;
}

StatusError TStatusLine::SetStatusStyle(int style) {
  if (!IsValidStyle(style)) return StatusError::IllegalStyle;
  m_style = style;
  return StatusError::None;
}

StatusError TStatusLine::Block() {
  // Blocks do not nest: a second call is refused, and one Unblock ends the block.
  if (m_blocked) return StatusError::AlreadyBlocked;
  m_blocked = true;
  return StatusError::None;
}

StatusError TStatusLine::Unblock() {
  if (!m_blocked) return StatusError::NotBlocked;
  m_blocked = false;
  return StatusError::None;
}

// With separators 100, 200, 300 and width 250, field 1 is [4, 100) and field 3 is [207, 247), as
// separator 3 lies beyond the width. Field 4 comes out as left 307, right 247, so callers must
// test for right <= left.
StatusSpan TStatusLine::FieldSpan(int i, int width) const {
  const int edge = width - kEdgeWidth;
  if (!IsField(i)) return {};
  const int left = i == 1 ? 4 : m_separators[i - 2] + 7;
  int right = edge;
  if (i <= kSeparators) {
    const int separator = m_separators[i - 1];
    if (separator != 0 && separator <= width) right = separator;
  }
  return StatusSpan{left, right};
}

bool TStatusLine::SeparatorVisible(int i, int width) const {
  if (i < 1 || i > kSeparators) return false;
  const int x = m_separators[i - 1];
  return x != 0 && x < width - 8;
}

Rgb TStatusLine::StyleFill(int style) {
  // An unknown style falls back to style 0, which keeps the index inside the table.
  return IsValidStyle(style) ? kStyleFills[style] : kStyleFills[0];
}

}  // namespace shell
