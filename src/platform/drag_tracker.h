#pragma once

// The state of a drag between windows: a press starts it, a move of more than 10
// pixels from the press point in x or y makes it a real drag, the release ends it and
// answers the dragged item only for a real drag. One drag at a time. The Qt side
// (qtplatform::DragSource) feeds it mouse events and posts WM_CATEGORYCHOSEN to the
// window under the mouse.

#include <optional>

#include "platform/draw_context.h"
#include "platform/message_layer.h"

namespace platform {

class DragTracker {
public:
  static constexpr int kThreshold = 10;  // pixels, in x or in y

  // Answers false when a drag runs already (the new one is refused).
  bool Press(Point at, LParam item);
  // Answers whether the drag is real now.
  bool Move(Point to);
  // Ends the drag; answers the item when it was a real drag.
  std::optional<LParam> Release();
  void Cancel() { m_active = false; }

  bool Active() const { return m_active; }
  bool Real() const { return m_active && m_real; }

private:
  bool m_active = false;
  bool m_real = false;
  Point m_press;
  LParam m_item = 0;
};

}  // namespace platform
