#include "tools/cli_drive_responder.h"

#include <cctype>
#include <ostream>

#include "payments/clearing_handout.h"
#include "tools/cli_command.h"

namespace tools {

int TDriveResponder::RunDialog(platform::DialogRequest& request) {
  if (request.resource != payments::kDriveDialogResource) return m_others.RunDialog(request);
  if (m_asked) return platform::IDCANCEL;
  m_asked = true;
  auto* data = static_cast<payments::DriveChoiceData*>(request.data);
  const bool exists = m_drive == 'A' ? data->existsA : data->existsB;
  if (!exists) {
    CliError() << "das Laufwerk " << m_drive << ": ist nicht zugeordnet (win.ini [Drives])\n";
    return platform::IDCANCEL;
  }
  data->selected = m_drive;
  return platform::IDOK;
}

char ReadDriveOption(std::string_view text) {
  if (text.size() == 2 && text[1] == ':') text = text.substr(0, 1);
  const char drive =
      text.size() == 1 ? static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))) : 0;
  if (drive != 'A' && drive != 'B') {
    CliError() << "--drive nimmt A oder B\n";
    return 0;
  }
  return drive;
}

}  // namespace tools
