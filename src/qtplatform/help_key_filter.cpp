#include "qtplatform/help_key_filter.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMenu>

#include "platform/help_context.h"

namespace qtplatform {

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) {
    return QObject::eventFilter(watched, event);
  }
  // A real key reaches the filters twice: addressed to the native window (QWidgetWindow)
  // first, then to the widget it is for. Acting only at the widget leaves the first stage
  // to pass, so the frame's menu filter sees the key when it reaches an open menu.
  const auto* widget = qobject_cast<const QWidget*>(watched);
  if (widget == nullptr) return QObject::eventFilter(watched, event);
  const bool inMenu =
      qobject_cast<const QMenu*>(widget) != nullptr && widget == QApplication::activePopupWidget();
  const bool inDialog = qobject_cast<const QDialog*>(widget->window()) != nullptr;
  if (!inMenu && !inDialog) return QObject::eventFilter(watched, event);
  platform::PostMessage(platform::FrameWindow(), platform::WM_HELPREQUEST,
                        static_cast<platform::WParam>(platform::CurrentHelpContext()), 0);
  return true;
}

}  // namespace qtplatform
