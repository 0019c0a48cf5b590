#include "qtplatform/window_base.h"

#include <QWidget>

#include <unordered_map>

namespace qtplatform {
namespace {

std::unordered_map<const QWidget*, TWindowBase*>& Windows() {
  static std::unordered_map<const QWidget*, TWindowBase*> windows;
  return windows;
}

}  // namespace

TWindowBase::TWindowBase(QWidget* widget)
    : m_widget(widget), m_handle(platform::RegisterWindow(this)) {
  Windows()[widget] = this;
}

TWindowBase::~TWindowBase() {
  platform::UnregisterWindow(m_handle);
  auto it = Windows().find(m_widget);
  if (it != Windows().end() && it->second == this) Windows().erase(it);
}

platform::LResult TWindowBase::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                             platform::LParam) {
  switch (message) {
    case platform::WM_CLOSE:
      m_widget->close();
      return 0;
    case platform::WM_COMMAND:
      return Command(static_cast<int>(wParam)) ? 1 : 0;
    default:
      return 0;
  }
}

bool TWindowBase::Command(int) {
  return false;
}

TWindowBase* TWindowBase::FromWidget(const QWidget* widget) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    auto it = Windows().find(w);
    if (it != Windows().end()) return it->second;
  }
  return nullptr;
}

platform::WindowHandle TWindowBase::HandleOf(const QWidget* widget) {
  TWindowBase* window = FromWidget(widget);
  return window != nullptr ? window->Handle() : platform::kNoWindow;
}

QWidget* TWindowBase::WidgetOf(platform::WindowHandle handle) {
  auto* window = dynamic_cast<TWindowBase*>(platform::FindReceiver(handle));
  return window != nullptr ? window->Widget() : nullptr;
}

}  // namespace qtplatform
