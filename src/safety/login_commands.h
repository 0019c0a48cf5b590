#pragma once

// The frame's entry points into the login and the settings. Each is what the frame
// calls at its place; none of them needs anything of the frame but window handles.
//
//   RunStartupLogin        steps 8-10 of the frame set-up
//   RunNewPasswordCommand  command 101 "Neues &Passwort..."
//   RunSettingsCommand     command 119 "&Einstellungen..."
//   RunShowAccountCommand  command 127 "An&zeigen..."
//   MustEndForMissingAccess (login.h)  the check of every timer, command 142 and
//                          CreateChild

#include "platform/message_layer.h"

namespace safety {

// Loads the user file and logs in: an unprotected file logs in at once with the
// no-protection credentials, otherwise the login dialog runs. Then the frame's lead time
// is taken from the record. Answers false when the program must end: the login was
// refused or cancelled, or the user file cannot be read (the user has been told why).
bool RunStartupLogin(platform::WindowHandle frame);

// Without a password the new-password dialog runs at once; otherwise the old-password
// dialog first, and the new one only when that ended with OK. Answers the result of the
// last dialog run.
int RunNewPasswordCommand(platform::WindowHandle frame);

// Runs the settings dialog; its OK reloads `ledgerWindow`.
int RunSettingsCommand(platform::WindowHandle ledgerWindow, platform::WindowHandle frame);

// Runs the account chooser with the secret accounts; OK sends WM_LEDGERSELECT with the
// chosen 1-based position to `ledgerWindow`.
int RunShowAccountCommand(platform::WindowHandle ledgerWindow, platform::WindowHandle frame);

}  // namespace safety
