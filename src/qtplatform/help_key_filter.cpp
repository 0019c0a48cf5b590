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
  const bool inMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
  const QWidget* widget = qobject_cast<QWidget*>(watched);
  const bool inDialog = widget != nullptr && qobject_cast<const QDialog*>(widget->window());
  if (!inMenu && !inDialog) return QObject::eventFilter(watched, event);
  platform::PostMessage(platform::FrameWindow(), platform::WM_HELPREQUEST,
                        static_cast<platform::WParam>(platform::CurrentHelpContext()), 0);
  return true;
}

}  // namespace qtplatform
