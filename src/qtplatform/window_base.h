#pragma once

// The window side of the message layer. A window of the program (the frame, an MDI
// child, a dialog) derives from its Qt class and from TWindowBase:
//
//   class TMainFrame : public QMainWindow, public qtplatform::TWindowBase {
//   public:
//     TMainFrame() : qtplatform::TWindowBase(this) {}
//     platform::LResult HandleMessage(platform::MessageId m, platform::WParam w,
//                                     platform::LParam l) override;
//   };
//
// The window gets a platform::WindowHandle at construction and loses it at destruction,
// so messages to a window that has gone are dropped. Timers started through SetTimer
// arrive as WM_TIMER (wParam = id) in HandleMessage.

#include <chrono>

#include "platform/message_layer.h"
#include "platform/timers.h"

class QWidget;

namespace qtplatform {

class TWindowBase : public platform::MessageReceiver {
public:
  explicit TWindowBase(QWidget* widget);
  ~TWindowBase() override;
  TWindowBase(const TWindowBase&) = delete;
  TWindowBase& operator=(const TWindowBase&) = delete;

  platform::WindowHandle Handle() const { return m_handle; }
  QWidget* Widget() const { return m_widget; }

  // The base answers WM_CLOSE by closing the widget and WM_COMMAND by calling Command;
  // everything else answers 0. Overrides call it for the messages they do not know.
  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override;
  // A command id (menu item, button); answers whether it was handled.
  virtual bool Command(int id);

  platform::LResult Send(platform::MessageId message, platform::WParam wParam = 0,
                         platform::LParam lParam = 0) {
    return platform::SendMessage(m_handle, message, wParam, lParam);
  }
  bool Post(platform::MessageId message, platform::WParam wParam = 0, platform::LParam lParam = 0) {
    return platform::PostMessage(m_handle, message, wParam, lParam);
  }

  void SetTimer(platform::TimerId id, std::chrono::milliseconds interval) {
    platform::StartTimer(m_handle, id, interval);
  }
  void KillTimer(platform::TimerId id) { platform::KillTimer(m_handle, id); }

  // The program window `widget` belongs to: itself or its nearest ancestor that is a
  // TWindowBase; nullptr when there is none.
  static TWindowBase* FromWidget(const QWidget* widget);
  static platform::WindowHandle HandleOf(const QWidget* widget);
  // The widget of a handle; nullptr for a handle that is not a TWindowBase.
  static QWidget* WidgetOf(platform::WindowHandle handle);

private:
  QWidget* m_widget;
  platform::WindowHandle m_handle;
};

}  // namespace qtplatform
