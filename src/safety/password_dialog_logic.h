#pragma once

// What the dialog "Password_Dlg" does in its three modes, apart from its widgets, so the
// login runs the same with the Qt dialog and in tests:
//
//   Login        at start-up. Constructing it checks the user file against the
//                first-start credentials; when they match (a new installation) the
//                dialog asks for the user's own name with a control password and first
//                clears the index files and Tree.Dat (first_start.h). The fourth wrong
//                entry ends the program.
//   OldPassword  before a new password is set: the current name and password.
//   NewPassword  the new name and password with a control password. Empty name,
//                password and control remove the protection.
//
// The object lives as long as the dialog: it sets the password-dialog-open flag when
// made and clears it at the end of every OK and when destroyed.

#include <cstdint>
#include <string>

#include "platform/field_access.h"
#include "platform/responder.h"

namespace safety {

enum class PasswordDialogMode { Login, OldPassword, NewPassword };

// Controls of "Password_Dlg".
inline constexpr int kPasswordNameField = 102;
inline constexpr int kPasswordField = 103;
inline constexpr int kPasswordControlField = 104;
inline constexpr int kPasswordControlLabel = 105;

inline constexpr std::int32_t kHelpLoginDialog = 2053;
inline constexpr std::int32_t kHelpOldPasswordDialog = 2052;
inline constexpr std::int32_t kHelpNewPasswordDialog = 2053;

// The first-start prompt shown in the name field.
inline constexpr const char* kFirstStartNamePrompt = "Bitte Ihren eigenen (Vor) Namen eingeben";

// How the dialog looks when it is set up.
struct PasswordDialogSetup {
  std::string caption;  // empty: the resource's caption ("RALO - Kassiopa Paßwort    ")
  std::int32_t helpContext = 0;
  std::string nameText;
  bool showControl = false;  // 104 and 105 shown and enabled
};

enum class PasswordOkResult {
  StayOpen,  // a message was shown; the dialog stays open
  Accepted,  // the dialog ends with OK
};

class TPasswordDialogLogic {
public:
  explicit TPasswordDialogLogic(PasswordDialogMode mode);
  ~TPasswordDialogLogic();
  TPasswordDialogLogic(const TPasswordDialogLogic&) = delete;
  TPasswordDialogLogic& operator=(const TPasswordDialogLogic&) = delete;

  PasswordDialogMode Mode() const { return m_mode; }
  bool FirstStartMode() const { return m_firstStart; }
  int Tries() const { return m_tries; }

  // The set-up of the dialog. In login mode this is where a first start clears the old
  // index files, and where AccessGranted becomes true.
  PasswordDialogSetup Setup();

  // OK: reads 102, 103 (and 104 where shown) through the field readers and acts. Messages
  // go through the platform's responder with `fields.FieldWindow()` as owner. Ends the
  // program (platform::EndProgram) where the login says so.
  PasswordOkResult Ok(platform::FieldAccess& fields);

private:
  PasswordOkResult LoginOk(platform::FieldAccess& fields);
  PasswordOkResult NewPasswordOk(platform::FieldAccess& fields);

  PasswordDialogMode m_mode;
  bool m_firstStart = false;
  int m_tries = 0;
};

// The data a "Password_Dlg" request carries to its runner.
struct PasswordDialogData : public platform::DialogData {
  explicit PasswordDialogData(TPasswordDialogLogic& l) : logic(l) {}
  TPasswordDialogLogic& logic;
};

// Runs "Password_Dlg" in `mode` owned by `owner`; answers the dialog's result (1 OK).
int RunPasswordDialog(PasswordDialogMode mode, platform::WindowHandle owner);

}  // namespace safety
