#pragma once

// Message boxes, questions and modal dialogs all go through one Responder. The program
// installs the Qt one (qtplatform::QtResponder); tests install a scripted one
// (tests/support/scripted_responder.h) that records every caption and text and answers
// from a queue. Headless code asks here and never shows anything itself.

#include <string>
#include <string_view>

#include "platform/message_layer.h"

namespace platform {

enum class BoxIcon { None, Information, Exclamation, Question, Stop };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };

// The owner of a box: a window, kNoWindow (no owner), or the window with the focus.
inline constexpr WindowHandle kFocusWindow = static_cast<WindowHandle>(-1);

struct MessageBoxRequest {
  std::string caption;  // may be empty: the box has no caption
  std::string text;     // line breaks as "\n", "\r\n" or "\n\r"
  BoxIcon icon = BoxIcon::None;
  BoxButtons buttons = BoxButtons::Ok;
  WindowHandle owner = kNoWindow;
  bool taskModal = false;  // blocks every window of the program, not only the owner
};

// Data a dialog reads and fills; each dialog defines its own derived type and the
// dialog's runner casts to it.
class DialogData {
public:
  virtual ~DialogData() = default;
};

struct DialogRequest {
  std::string resource;  // the dialog resource, e.g. "LargeMB"
  std::string caption;   // empty: the resource's own caption
  std::string text;      // the message of message-like dialogs (LargeMB), else empty
  WindowHandle owner = kNoWindow;
  DialogData* data = nullptr;  // not owned; may be nullptr
};

class Responder {
public:
  virtual ~Responder() = default;
  // Answers the button pressed: IDOK, IDCANCEL, IDYES, IDNO, ... (window_messages.h).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
  // Runs the dialog modally and answers its result; -1 when it could not be made.
  virtual int RunDialog(DialogRequest& request) = 0;
};

// The installed responder. Without one, every box is written to standard error and
// answered with its first button; dialogs answer -1.
Responder& CurrentResponder();
Responder* SetResponder(Responder* responder);  // not owned; answers the previous one

inline int ShowMessageBox(const MessageBoxRequest& request) {
  return CurrentResponder().ShowMessageBox(request);
}
int ShowMessageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                   BoxButtons buttons = BoxButtons::Ok, WindowHandle owner = kNoWindow);
inline int RunDialog(DialogRequest& request) {
  return CurrentResponder().RunDialog(request);
}

// Installs a responder for the lifetime of the scope.
class ScopedResponder {
public:
  explicit ScopedResponder(Responder* responder) : m_previous(SetResponder(responder)) {}
  ~ScopedResponder() { SetResponder(m_previous); }
  ScopedResponder(const ScopedResponder&) = delete;
  ScopedResponder& operator=(const ScopedResponder&) = delete;

private:
  Responder* m_previous;
};

}  // namespace platform
