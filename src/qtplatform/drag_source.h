#pragma once

// Drag and drop between windows. A widget that allows dragging gets a DragSource: on a
// left-button press over an item it starts a drag (cursor "Drag_2", mouse captured by
// the widget); when the mouse moves more than 10 pixels from the press point in x or y
// the drag is real; on release the cursor is given up and, for a real drag, the
// program window under the mouse receives the posted WM_CATEGORYCHOSEN with the item
// as lParam. One drag runs at a time.

#include <QCursor>
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

#include "platform/drag_tracker.h"

class QWidget;

namespace qtplatform {

class DragSource : public QObject {
  Q_OBJECT

public:
  // `itemAt` answers the item under a point of the widget (nullopt: none, no drag).
  DragSource(QWidget* widget, std::function<std::optional<platform::LParam>(QPoint)> itemAt);

  const platform::DragTracker& Tracker() const { return m_tracker; }

  // The two drag cursors, made from the pictures "Drag_1" and "Drag_2".
  static QCursor DragCursor(int which);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* m_widget;
  std::function<std::optional<platform::LParam>(QPoint)> m_itemAt;
  platform::DragTracker m_tracker;
};

}  // namespace qtplatform
