#include "platform/responder.h"

#include <cstdio>

namespace platform {
namespace {

int FirstButton(BoxButtons buttons) {
  switch (buttons) {
    case BoxButtons::Ok:
    case BoxButtons::OkCancel:
      return IDOK;
    case BoxButtons::YesNo:
    case BoxButtons::YesNoCancel:
      return IDYES;
    case BoxButtons::RetryCancel:
      return IDRETRY;
    case BoxButtons::AbortRetryIgnore:
      return IDABORT;
  }
  return IDOK;
}

// Without a user interface (tools, a program before its QApplication): the box goes to
// standard error so it is not lost, and the first button answers.
class StderrResponder : public Responder {
public:
  int ShowMessageBox(const MessageBoxRequest& request) override {
    std::fprintf(stderr, "[%s] %s\n", request.caption.c_str(), request.text.c_str());
    return FirstButton(request.buttons);
  }
  int RunDialog(DialogRequest& request) override {
    std::fprintf(stderr, "dialog %s cannot be shown without a user interface\n",
                 request.resource.c_str());
    return -1;
  }
};

StderrResponder g_fallback;
Responder* g_responder = nullptr;

}  // namespace

Responder& CurrentResponder() {
  return g_responder != nullptr ? *g_responder : g_fallback;
}

Responder* SetResponder(Responder* responder) {
  Responder* previous = g_responder;
  g_responder = responder;
  return previous;
}

int ShowMessageBox(std::string_view text, std::string_view caption, BoxIcon icon,
                   BoxButtons buttons, WindowHandle owner) {
  MessageBoxRequest request;
  request.caption = caption;
  request.text = text;
  request.icon = icon;
  request.buttons = buttons;
  request.owner = owner;
  return ShowMessageBox(request);
}

}  // namespace platform
