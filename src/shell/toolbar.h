#pragma once

#include <array>

namespace shell {

// The row of picture buttons along the top of the frame's client area: the buttons'
// states, the hit test and the mouse protocol. Painting is done by the frame's toolbar
// strip from this state.
class TToolbar {
public:
  static constexpr int kHeight = 20;       // strip height; the black line lies at y = 19
  static constexpr int kButtonWidth = 23;  // one button frame
  static constexpr int kButtonHeight = 19;
  static constexpr int kPitch = 24;         // a button and its 1-pixel separator line
  static constexpr int kPictureWidth = 20;  // picture drawn at (x + 1, 1)
  static constexpr int kPictureHeight = 16;
  static constexpr int kMaxButtons = 32;
  static constexpr int kNone = -1;

  // count buttons (clamped to 0 ... 32) with pictures from bitmap resources
  // bitmapBase ... bitmapBase + count - 1. All buttons start enabled.
  TToolbar(int count, int bitmapBase);

  int Count() const { return m_count; }
  int BitmapBase() const { return m_bitmapBase; }
  // Resource id of the picture of button i (1-based).
  int BitmapOf(int i) const { return m_bitmapBase + i - 1; }

  bool IsValidIndex(int i) const { return i >= 1 && i <= m_count; }
  bool IsEnabled(int i) const { return IsValidIndex(i) && m_enabled[i - 1]; }
  // Answers false (and changes nothing) for a bad index. Disabling the pressed button
  // releases it.
  bool Enable(int i, bool enable);

  // The button under (x, y), 1-based, or 0 when there is none: outside the strip, beyond
  // the last button, or disabled.
  int HitTest(int x, int y) const;
  // The button under (x, y) whatever its state (for the hints), or 0.
  int ButtonAt(int x, int y) const;

  // The pressed button (1-based) or kNone, and whether it is drawn down now.
  int Pressed() const { return m_pressed; }
  bool IsDrawnDown(int i) const { return m_pressed == i && m_drawnDown; }

  // Left button down. In help mode answers the button whose help is wanted (or 0) and
  // presses nothing; otherwise presses the button under the point and answers 0.
  int LeftDown(int x, int y, bool helpMode);
  // Mouse move; leftHeld tells whether the left button is still down. While it is held
  // the pressed button is drawn down only over itself; a move without it clears the press.
  void MouseMove(int x, int y, bool leftHeld);
  // Left button up: answers the clicked button (released over the pressed one) or 0.
  int LeftUp(int x, int y);

private:
  int m_count = 0;
  int m_bitmapBase = 0;
  std::array<bool, kMaxButtons> m_enabled{};
  int m_pressed = kNone;
  bool m_drawnDown = false;
};

}  // namespace shell
