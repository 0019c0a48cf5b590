/*
 * Turns mouse events over a row of buttons into clicks. LeftDown remembers the pressed button,
 * MouseMove updates its drawn look or drops the press, and LeftUp reports a click only when the
 * release hits the same enabled button.
 */
#include "shell/toolbar.h"

namespace shell {

TToolbar::TToolbar(int count, int bitmapBase)
    : m_count(count < 0 ? 0 : (count > kMaxButtons ? kMaxButtons : count)),
      m_bitmapBase(bitmapBase) {
  m_enabled.fill(true);
}

bool TToolbar::Enable(int i, bool enable) {
  if (!IsValidIndex(i)) return false;
  m_enabled[i - 1] = enable;
  if (!enable && m_pressed == i) {
    m_pressed = kNone;
    m_drawnDown = false;
  }
  return true;
}

int TToolbar::ButtonAt(int x, int y) const {
  if (x < 0 || y < 0 || y >= kHeight) return 0;
  // The separator pixel belongs to the button on its left: x = 23 gives 1, x = 24 gives 2.
  // Negative x must be refused first, because -5 / 24 truncates to 0 and would hit button 1.
  const int button = x / kPitch + 1;
  return IsValidIndex(button) ? button : 0;
}

int TToolbar::HitTest(int x, int y) const {
  const int button = ButtonAt(x, y);
  return IsEnabled(button) ? button : 0;
}

int TToolbar::LeftDown(int x, int y, bool helpMode) {
  const int button = HitTest(x, y);
  if (button == 0) return 0;
  if (helpMode) return button;
  m_pressed = button;
  m_drawnDown = true;
  return 0;
}

void TToolbar::MouseMove(int x, int y, bool leftHeld) {
  if (m_pressed == kNone) return;
  if (!leftHeld) {
    m_pressed = kNone;
    m_drawnDown = false;
    return;
  }
  m_drawnDown = HitTest(x, y) == m_pressed;
}

int TToolbar::LeftUp(int x, int y) {
  if (m_pressed == kNone) return 0;
  const int clicked = HitTest(x, y) == m_pressed ? m_pressed : 0;
  m_pressed = kNone;
  m_drawnDown = false;
  return clicked;
}

}  // namespace shell
