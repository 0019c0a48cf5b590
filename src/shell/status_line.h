#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// An RGB colour of the status line.
struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// Field alignment as the callers pass it.
enum StatusAlign : int { kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3 };

// What a status-line operation found wrong; each has its warning text.
enum class StatusError { None, IllegalField, AlreadyBlocked, NotBlocked, IllegalStyle };

// The warning box text of an error ("" for None).
const char* StatusErrorText(StatusError error);

// A horizontal span of pixels [left, right), right outside.
struct StatusSpan {
  int left = 0;
  int right = 0;
  friend constexpr bool operator==(const StatusSpan&, const StatusSpan&) = default;
};

// The four-field status line along the frame's bottom edge: separators, texts,
// alignments, colours, style, block state and the one-second highlight. The frame
// paints it from this state and shows the warning box for the errors answered here.
class TStatusLine {
public:
  static constexpr int kHeight = 23;
  static constexpr int kFields = 4;
  static constexpr int kSeparators = 3;
  static constexpr int kEdgeWidth = 3;       // left and right edge pictures
  static constexpr int kSeparatorWidth = 6;  // separator picture
  static constexpr int kMaxText = 255;
  static constexpr int kStyles = 17;
  static constexpr int kBackgroundBase = 100;  // background picture of style s: 100 + s
  static constexpr int kLeftEdgeBitmap = 117;
  static constexpr int kRightEdgeBitmap = 118;
  static constexpr int kSeparatorBitmap = 119;
  static constexpr Rgb kHighlight{0, 0, 128};

  TStatusLine();

  // Separator i (1 ... 3) at x; 0 means no separator.
  StatusError SetSeparator(int i, int x);
  // Separators of -1 keep their value; texts left as nullopt keep theirs.
  StatusError SetStatus(int sep1, int sep2, int sep3, std::optional<std::string> text1,
                        std::optional<std::string> text2, std::optional<std::string> text3,
                        std::optional<std::string> text4);
  // Stores the text of field i (1 ... 4), cut to 255 characters, and marks the field as
  // highlighted until ClearHighlight.
  StatusError ShowStatusText(int i, const std::string& text);
  // Stores the text without the highlight (used to put back a saved text quietly).
  StatusError SetText(int i, const std::string& text);
  StatusError SetFieldColour(int i, Rgb colour);
  StatusError SetFieldAlign(int i, int align);
  StatusError SetStatusStyle(int style);
  StatusError Block();
  StatusError Unblock();
  void ClearHighlight() { m_highlighted = 0; }

  int Separator(int i) const { return m_separators[i - 1]; }
  const std::string& Text(int i) const { return m_texts[i - 1]; }
  int Align(int i) const { return m_aligns[i - 1]; }
  Rgb Colour(int i) const { return m_colours[i - 1]; }
  int Style() const { return m_style; }
  bool IsBlocked() const { return m_blocked; }
  // The highlighted field (1 ... 4) or 0.
  int Highlighted() const { return m_highlighted; }
  // The colour field i is drawn in now: dark blue while highlighted.
  Rgb DrawColour(int i) const { return m_highlighted == i ? kHighlight : Colour(i); }

  // Pixels of field i (1 ... 4) in a line `width` pixels wide. Field 1 starts at 4,
  // field i > 1 at separator i-1 + 7; a field ends at its right separator, or at
  // width - 3 when that separator is 0 or beyond the width.
  StatusSpan FieldSpan(int i, int width) const;
  // Whether separator i is drawn in a line `width` pixels wide.
  bool SeparatorVisible(int i, int width) const;

  // Fill colour of style s for repainting a single field, and whether a style exists.
  static Rgb StyleFill(int style);
  static bool IsValidStyle(int style) { return style >= 0 && style < kStyles; }

private:
  static bool IsField(int i) { return i >= 1 && i <= kFields; }

  std::array<int, kSeparators> m_separators{};
  std::array<std::string, kFields> m_texts;
  std::array<int, kFields> m_aligns{};
  std::array<Rgb, kFields> m_colours{};
  int m_style = 0;
  bool m_blocked = false;
  int m_highlighted = 0;
};

}  // namespace shell
