#pragma once

// The program's Responder: message boxes as QMessageBox, modal dialogs through the
// runners registered by name. A DialogRequest for a name without a runner but with a
// dialog resource runs a plain TDialog of that resource (caption from the request).

#include <functional>
#include <string>
#include <string_view>

#include "platform/responder.h"

class QWidget;

namespace qtplatform {

// Makes and runs the dialog of a request; answers its result.
using DialogRunner = std::function<int(QWidget* parent, platform::DialogRequest& request)>;

// Registers the runner of dialog `name`, replacing an earlier one.
void RegisterDialogRunner(std::string name, DialogRunner runner);
bool HasDialogRunner(std::string_view name);

class QtResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest& request) override;
  int RunDialog(platform::DialogRequest& request) override;
};

// The widget a box or dialog of `owner` is parented to: the owner's widget, the
// active window for platform::kFocusWindow, nullptr for none.
QWidget* OwnerWidget(platform::WindowHandle owner);

// "\r\n", "\n\r" and a lone "\r" become "\n": the old texts mix them.
std::string NormalizeLineBreaks(std::string_view text);

}  // namespace qtplatform
