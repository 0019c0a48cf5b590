#include "safety/ui/window_parking.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/help_context.h"
#include "qtplatform/window_base.h"

namespace safetyui {
namespace {

bool IsDatexWindow(const QString& title) {
  const QString head = title.left(19);
  for (const char* mark : {"BTX", "btx", "datex", "Datex"}) {
    if (head.contains(QLatin1String(mark))) return true;
  }
  return false;
}

}  // namespace

void TWindowParking::Park(QWidget* except) {
  m_windows.clear();
  QWidget* frame = qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
  if (frame != nullptr) {
    for (QMdiArea* area : frame->findChildren<QMdiArea*>()) {
      for (QMdiSubWindow* child : area->subWindowList()) {
        if (child == except || child->isAncestorOf(except)) continue;
        if (IsDatexWindow(child->windowTitle())) {
          child->close();
          continue;
        }
        child->showMinimized();
        child->setEnabled(false);
        m_windows.emplace_back(child);
      }
    }
  }
  m_parked = true;
}

void TWindowParking::Unpark() {
  for (const QPointer<QWidget>& window : m_windows) {
    if (!window) continue;
    window->setEnabled(true);
    window->showNormal();
  }
  m_windows.clear();
  m_parked = false;
}

}  // namespace safetyui
