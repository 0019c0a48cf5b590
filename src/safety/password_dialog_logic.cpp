#include "safety/password_dialog_logic.h"

#include <string>

#include "platform/field_readers.h"
#include "platform/program_exit.h"
#include "safety/credential_settings.h"
#include "safety/first_start.h"
#include "safety/login.h"
#include "safety/login_messages.h"

namespace safety {
namespace {

constexpr const char* kOldPasswordCaption = "RALO - Kassiopa: Altes Paßwort";
constexpr const char* kNewPasswordCaption = "RALO - Kassiopa: Neues Paßwort";

[[noreturn]] void EndRefused() {
  SetPasswordDialogOpen(false);
  platform::EndProgram(kLoginRefusedExitCode);
}

}  // namespace

TPasswordDialogLogic::TPasswordDialogLogic(PasswordDialogMode mode) : m_mode(mode) {
  SetPasswordDialogOpen(true);
  if (m_mode == PasswordDialogMode::Login) {
    const CredentialSettings& c = Credentials();
    m_firstStart = CheckLogin(c.firstStartName, c.firstStartPassword);
  }
}

TPasswordDialogLogic::~TPasswordDialogLogic() {
  SetPasswordDialogOpen(false);
}

PasswordDialogSetup TPasswordDialogLogic::Setup() {
  PasswordDialogSetup setup;
  switch (m_mode) {
    case PasswordDialogMode::Login:
      setup.helpContext = kHelpLoginDialog;
      if (m_firstStart) {
        setup.nameText = kFirstStartNamePrompt;
        setup.showControl = true;
        DeleteFirstStartFiles();
      }
      SetAccessGranted(true);
      break;
    case PasswordDialogMode::OldPassword:
      setup.caption = kOldPasswordCaption;
      setup.helpContext = kHelpOldPasswordDialog;
      break;
    case PasswordDialogMode::NewPassword:
      setup.caption = kNewPasswordCaption;
      setup.helpContext = kHelpNewPasswordDialog;
      setup.showControl = true;
      break;
  }
  return setup;
}

PasswordOkResult TPasswordDialogLogic::Ok(platform::FieldAccess& fields) {
  const PasswordOkResult result =
      m_mode == PasswordDialogMode::NewPassword ? NewPasswordOk(fields) : LoginOk(fields);
  // After a failed try the dialog stays open and so does the flag: otherwise the frame's
  // access check (timer 1000) would end the program under a user who is still typing.
  // The flag falls when the dialog ends (here on acceptance, in the destructor on cancel).
  if (result != PasswordOkResult::StayOpen) SetPasswordDialogOpen(false);
  return result;
}

PasswordOkResult TPasswordDialogLogic::LoginOk(platform::FieldAccess& fields) {
  const CredentialSettings& c = Credentials();
  SetAccessGranted(true);
  std::string name, password;
  platform::ReadText(fields, kPasswordNameField, name, "");
  platform::ReadText(fields, kPasswordField, password, "");
  if (name.empty() && password.empty()) {
    name = c.noProtectionName;
    password = c.noProtectionPassword;
  }
  if (m_firstStart) {
    std::string control;
    platform::ReadText(fields, kPasswordControlField, control, "");
    if (control.empty()) control = c.noProtectionPassword;
    if (control != password) {
      ShowWrongInput(fields.FieldWindow(), kControlPasswordWrongText);
      return PasswordOkResult::StayOpen;
    }
    if (!SaveUserRecord(name, password)) {
      ShowUserFileNotSaved(fields.FieldWindow());
      return PasswordOkResult::StayOpen;
    }
  }
  if (CheckLogin(name, password)) {
    SetCurrentCredentials(name, password);
    return PasswordOkResult::Accepted;
  }
  ShowWrongInput(fields.FieldWindow(), kLoginWrongText);
  if (++m_tries > 3) EndRefused();
  return PasswordOkResult::StayOpen;
}

PasswordOkResult TPasswordDialogLogic::NewPasswordOk(platform::FieldAccess& fields) {
  if (!AccessGranted()) EndRefused();
  const CredentialSettings& c = Credentials();
  std::string name, password, control;
  platform::ReadText(fields, kPasswordNameField, name, "");
  platform::ReadText(fields, kPasswordField, password, "");
  platform::ReadText(fields, kPasswordControlField, control, "");
  if (name.empty() && password.empty() && control.empty()) {
    name = c.noProtectionName;
    password = c.noProtectionPassword;
    control = c.noProtectionPassword;
  }
  if (password != control) {
    ShowWrongInput(fields.FieldWindow(), kControlPasswordWrongText);
    return PasswordOkResult::StayOpen;
  }
  // A save that fails (disk full, write-protected) keeps the old file and the old
  // password; the user is told and may try again instead of being thrown out.
  if (!SaveUserRecord(name, password)) {
    ShowUserFileNotSaved(fields.FieldWindow());
    return PasswordOkResult::StayOpen;
  }
  if (!CheckLogin(name, password)) EndRefused();
  SetCurrentCredentials(name, password);
  return PasswordOkResult::Accepted;
}

int RunPasswordDialog(PasswordDialogMode mode, platform::WindowHandle owner) {
  TPasswordDialogLogic logic(mode);
  PasswordDialogData data(logic);
  platform::DialogRequest request;
  request.resource = "Password_Dlg";
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request);
}

}  // namespace safety
