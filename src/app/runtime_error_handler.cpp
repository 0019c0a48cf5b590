#include "app/runtime_error_handler.h"

#include "base/beep.h"
#include "platform/message_boxes.h"
#include "platform/program_exit.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "shell/diagnostic_log.h"
#include "store/runtime_error.h"

namespace app {

std::string RuntimeErrorLogLine(int code, const std::string& cause) {
  return "Laufzeitfehler " + std::to_string(code) + ": " + cause;
}

std::string RuntimeErrorBoxText(int code, const std::string& cause) {
  return "Laufzeitfehler " + std::to_string(code) + "\r\n" + cause;
}

void ReportRuntimeError(int code, const std::string& cause) {
  // The log first: the box waits for the user, and the cause must be on disk even when
  // the process is killed while it is open.
  shell::AppendLogLine(RuntimeErrorLogLine(code, cause));
  // The box waits for the user: no hourglass of the start or of a command over it.
  platform::ShowArrowCursor();
  base::Beep();
  platform::MessageBoxRequest request;
  request.caption = platform::kProgramTitle;
  request.text = RuntimeErrorBoxText(code, cause);
  request.icon = platform::BoxIcon::Stop;
  request.buttons = platform::BoxButtons::Ok;
  request.owner = platform::kFocusWindow;
  request.taskModal = true;
  platform::ShowMessageBox(request);
  platform::EndProgram(code);
}

void InstallRuntimeErrorHandler() {
  store::SetRuntimeErrorHandler(&ReportRuntimeError);
}

}  // namespace app
