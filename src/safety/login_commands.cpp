#include "safety/login_commands.h"

#include "base/object_stream.h"
#include "platform/window_messages.h"
#include "safety/account_chooser.h"
#include "safety/credential_settings.h"
#include "safety/login.h"
#include "safety/login_messages.h"
#include "safety/password_dialog_logic.h"
#include "safety/settings_dialog.h"

namespace safety {

bool RunStartupLogin(platform::WindowHandle frame) {
  const CredentialSettings& c = Credentials();
  if (CheckLogin(c.noProtectionName, c.noProtectionPassword)) {
    SetCurrentCredentials(c.noProtectionName, c.noProtectionPassword);
  } else if (LastUserFileStatus() != base::StreamStatus::kOk) {
    // A damaged or missing user file would only lead to four "wrong password" boxes;
    // say what is wrong instead and do not start.
    ShowUserFileUnreadable(frame, LastUserFileStatus());
    SetAccessGranted(false);
    return false;
  } else if (RunPasswordDialog(PasswordDialogMode::Login, frame) != platform::IDOK) {
    return false;
  }
  if (!AccessGranted()) return false;
  SetFrameLeadDays(CurrentUserRecord().LeadDays);
  return true;
}

int RunNewPasswordCommand(platform::WindowHandle frame) {
  if (!HoldsNoProtectionCredentials()) {
    const int old = RunPasswordDialog(PasswordDialogMode::OldPassword, frame);
    if (old != platform::IDOK) return old;
  }
  return RunPasswordDialog(PasswordDialogMode::NewPassword, frame);
}

int RunSettingsCommand(platform::WindowHandle ledgerWindow, platform::WindowHandle frame) {
  return RunSettingsDialog(ledgerWindow, frame);
}

int RunShowAccountCommand(platform::WindowHandle ledgerWindow, platform::WindowHandle frame) {
  int answer = 0;
  const int result = RunAccountChooser(true, frame, answer);
  if (result == platform::IDOK) {
    platform::SendMessage(ledgerWindow, platform::WM_LEDGERSELECT,
                          static_cast<platform::WParam>(answer));
  }
  return result;
}

}  // namespace safety
