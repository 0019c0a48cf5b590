#include "platform/drag_tracker.h"

#include <cstdlib>

namespace platform {

bool DragTracker::Press(Point at, LParam item) {
  if (m_active) return false;
  m_active = true;
  m_real = false;
  m_press = at;
  m_item = item;
  return true;
}

bool DragTracker::Move(Point to) {
  if (!m_active) return false;
  if (std::abs(to.x - m_press.x) > kThreshold || std::abs(to.y - m_press.y) > kThreshold) {
    m_real = true;
  }
  return m_real;
}

std::optional<LParam> DragTracker::Release() {
  if (!m_active) return std::nullopt;
  m_active = false;
  if (!m_real) return std::nullopt;
  return m_item;
}

}  // namespace platform
