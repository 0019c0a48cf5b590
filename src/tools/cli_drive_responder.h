#pragma once

// Answers the diskette clearing's drive dialog once with the drive of --drive; a second
// drive dialog (after a refused diskette, or for a further sender account) is cancelled,
// so a command never waits for a diskette to be changed. Every other box and dialog goes
// to `others`. Installed by its caller (platform::ScopedResponder).

#include <string_view>

#include "platform/responder.h"

namespace tools {

class TDriveResponder : public platform::Responder {
public:
  TDriveResponder(char drive, platform::Responder& others) : m_drive(drive), m_others(others) {}
  int ShowMessageBox(const platform::MessageBoxRequest& request) override {
    return m_others.ShowMessageBox(request);
  }
  int RunDialog(platform::DialogRequest& request) override;

private:
  char m_drive;
  platform::Responder& m_others;
  bool m_asked = false;
};

// "A", "a", "A:" ... as 'A' or 'B'; 0 after a German message for anything else.
char ReadDriveOption(std::string_view text);

}  // namespace tools
