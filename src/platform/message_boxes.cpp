/*
 * Builds the program's fixed boxes as request structures and hands them to the responder calls,
 * which give back the button. ShowErrorBox also steers the focus of the dialog being read, and
 * ShowFatalErrorBox ends the program. ShowLargeMB makes no sound itself; ReportParseError beeps
 * before calling it.
 */
#include "platform/message_boxes.h"

#include <string>

#include "base/beep.h"
#include "base/checks.h"
#include "platform/program_exit.h"

namespace platform {

int ShowErrorBox(FieldAccess& fields, std::string_view message) {
  base::Beep();
  MessageBoxRequest request;
  request.caption = "Fehler";
  request.text = message;
  request.icon = BoxIcon::Exclamation;
  request.buttons = BoxButtons::OkCancel;
  request.owner = fields.FieldWindow();
  request.taskModal = true;
  const int answer = ShowMessageBox(request);
  // The focus moves only after the box is answered. Id 0 means that no field is being read, so the
  // focus is left alone.
  const int id = fields.ReadFieldId();
  if (id != 0) {
    fields.FocusField(id);
    fields.SelectFieldText(id, 0, -1);
  }
  return answer;
}

void ShowMissingInputBox(WindowHandle owner) {
  base::Beep();
  MessageBoxRequest request;
  request.caption = "Fehlende Eingabe";
  request.text = base::MissingInputText();
  request.icon = BoxIcon::Exclamation;
  request.buttons = BoxButtons::Ok;
  request.owner = owner;
  request.taskModal = true;
  ShowMessageBox(request);
}

int ShowLargeMB(WindowHandle owner, std::string_view caption, std::string_view text) {
  DialogRequest request;
  request.resource = "LargeMB";
  request.caption = caption;
  request.text = text;
  request.owner = owner;
  return RunDialog(request);
}

void ShowFatalErrorBox(std::string_view place, std::string_view message) {
  base::Beep();
  MessageBoxRequest request;
  request.caption = kProgramTitle;
  request.text = "FATALER FEHLER BEI ";
  request.text += place;
  request.text += "\r\n";
  request.text += message;
  request.icon = BoxIcon::Exclamation;
  request.buttons = BoxButtons::Ok;
  request.owner = kFocusWindow;
  ShowMessageBox(request);
  // The function is declared noreturn, so EndProgram must not come back.
  EndProgram(0);
}

}  // namespace platform
