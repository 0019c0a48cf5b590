#include "safety/login_messages.h"

#include <string>

#include "platform/message_boxes.h"
#include "platform/responder.h"

namespace safety {

void ShowWrongInput(platform::WindowHandle owner, std::string_view text) {
  platform::MessageBoxRequest request;
  request.caption = kWrongInputCaption;
  request.text = text;
  request.icon = platform::BoxIcon::Exclamation;
  request.buttons = platform::BoxButtons::Ok;
  request.owner = owner;
  request.taskModal = true;
  platform::ShowMessageBox(request);
}

void ShowUserFileNotSaved(platform::WindowHandle owner) {
  platform::MessageBoxRequest request;
  request.caption = "Fehler";
  request.text =
      "Die Benutzerdatei Kassiopa.grp konnte nicht gespeichert werden.\n"
      "Die bisherigen Angaben bleiben gültig.";
  request.icon = platform::BoxIcon::Exclamation;
  request.owner = owner;
  request.taskModal = true;
  platform::ShowMessageBox(request);
}

std::string_view UserFileProblemText(base::StreamStatus status) {
  switch (status) {
    case base::StreamStatus::kOk:
      return "";
    case base::StreamStatus::kOpenError:
      return "Die Datei fehlt oder kann nicht geöffnet werden.";
    case base::StreamStatus::kReadError:
      return "Die Datei kann nicht gelesen werden.";
    case base::StreamStatus::kWriteError:
    case base::StreamStatus::kTooManyItems:
      return "Die Datei kann nicht geschrieben werden.";
    case base::StreamStatus::kEndOfData:
      return "Die Datei ist zu kurz, sie ist beschädigt.";
    case base::StreamStatus::kUnknownType:
    case base::StreamStatus::kBadData:
      return "Die Datei ist beschädigt.";
  }
  return "Die Datei ist beschädigt.";
}

void ShowUserFileUnreadable(platform::WindowHandle owner, base::StreamStatus status) {
  platform::MessageBoxRequest request;
  request.caption = std::string(platform::kProgramTitle);
  request.text = "Die Benutzerdatei Kassiopa.grp kann nicht geladen werden.\n";
  request.text += UserFileProblemText(status);
  request.text += "\nDas Programm wird beendet.";
  request.icon = platform::BoxIcon::Stop;
  request.owner = owner;
  request.taskModal = true;
  platform::ShowMessageBox(request);
}

}  // namespace safety
