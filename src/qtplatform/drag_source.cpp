#include "qtplatform/drag_source.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

#include "qtplatform/pictures.h"
#include "qtplatform/window_base.h"

namespace qtplatform {

DragSource::DragSource(QWidget* widget,
                       std::function<std::optional<platform::LParam>(QPoint)> itemAt)
    : QObject(widget), m_widget(widget), m_itemAt(std::move(itemAt)) {
  widget->installEventFilter(this);
  // Item views get their mouse events on the viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
    area->viewport()->installEventFilter(this);
  }
}

QCursor DragSource::DragCursor(int which) {
  const QPixmap picture = PicturePixmap(which == 1 ? "Drag_1" : "Drag_2", QSize(32, 32));
  if (picture.isNull()) return QCursor(Qt::DragMoveCursor);
  return QCursor(picture, 1, 1);
}

bool DragSource::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease) {
    return QObject::eventFilter(watched, event);
  }
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPoint global = mouse->globalPosition().toPoint();
  const platform::Point at{global.x(), global.y()};
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    const std::optional<platform::LParam> item = m_itemAt(m_widget->mapFromGlobal(global));
    if (item && m_tracker.Press(at, *item)) {
      QApplication::setOverrideCursor(DragCursor(2));
      m_widget->grabMouse();
    }
  } else if (type == QEvent::MouseMove && m_tracker.Active()) {
    if (mouse->buttons() & Qt::LeftButton) m_tracker.Move(at);
  } else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton &&
             m_tracker.Active()) {
    m_tracker.Move(at);
    const std::optional<platform::LParam> item = m_tracker.Release();
    m_widget->releaseMouse();
    QApplication::restoreOverrideCursor();
    if (item) {
      const platform::WindowHandle target = TWindowBase::HandleOf(QApplication::widgetAt(global));
      if (target != platform::kNoWindow) {
        platform::PostMessage(target, platform::WM_CATEGORYCHOSEN, 0, *item);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace qtplatform
