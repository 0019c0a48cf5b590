/*
 * Connects the safety dialogs and commands to the rest of the program through registered
 * callbacks. A dialog request arrives by name, its data is cast to the type that dialog expects,
 * and the dialog's result goes back as the runner's result. Login state flows one way, from the
 * login code through a listener into the shell state.
 */
#include "safety/ui/safety_ui.h"

#include <QWidget>

#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "qtplatform/qt_responder.h"
#include "qtplatform/window_base.h"
#include "safety/account_chooser.h"
#include "safety/account_password.h"
#include "safety/login.h"
#include "safety/login_commands.h"
#include "safety/password_dialog_logic.h"
#include "safety/settings_dialog.h"
#include "safety/ui/einzel_kto.h"
#include "safety/ui/gruppo_dlg.h"
#include "safety/ui/kto_pass_dlg.h"
#include "safety/ui/password_dlg.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"

namespace safetyui {
namespace {

// Runs dialog class D on the request's data of type Data.
template <class D, class Data, class Arg>
int Run(QWidget* parent, platform::DialogRequest& request, Arg& (*pick)(Data&)) {
  // The request carries its data as a base pointer; a type that does not fit the dialog gives null
  // and ends the run with -1 before a dialog is built.
  auto* data = dynamic_cast<Data*>(request.data);
  KASSIOPA_ASSERT(data != nullptr, return -1);
  // pick selects the part of the data the constructor needs: the logic member for the two password
  // dialogs, the whole object for the other two.
  D dialog(parent, pick(*data));
  return dialog.Execute();
}

safety::TPasswordDialogLogic& PasswordLogic(safety::PasswordDialogData& d) {
  return d.logic;
}
safety::TAccountPasswordLogic& AccountLogic(safety::AccountPasswordDialogData& d) {
  return d.logic;
}
safety::SettingsDialogData& Settings(safety::SettingsDialogData& d) {
  return d;
}
safety::AccountChooserData& Chooser(safety::AccountChooserData& d) {
  return d;
}

// Copies the whole snapshot each time, so the shell fields never mix values of two login states.
void MirrorIntoFrame(const safety::LoginSnapshot& s) {
  shell::TShellState& state = shell::State();
  state.accessGranted = s.accessGranted;
  state.passwordDialogOpen = s.passwordDialogOpen;
  state.currentUserName = s.currentUserName;
  state.currentPassword = s.currentPassword;
  state.leadDays = s.frameLeadDays;
}

}  // namespace

// Each name registered here equals the one its dialog class passes to TDialog.
void RegisterSafetyDialogs() {
  qtplatform::RegisterDialogRunner("Password_Dlg", [](QWidget* parent, platform::DialogRequest& r) {
    return Run<TPasswordDlg>(parent, r, &PasswordLogic);
  });
  qtplatform::RegisterDialogRunner("KtoPass_Dlg", [](QWidget* parent, platform::DialogRequest& r) {
    const int result = Run<TKtoPassDlg>(parent, r, &AccountLogic);
    // The frame is repainted afterwards: the ledger behind may now show the account.
    if (QWidget* frame = qtplatform::TWindowBase::WidgetOf(platform::FrameWindow())) {
      // update() only schedules the repaint, so the result is returned without waiting for it.
      frame->update();
    }
    return result;
  });
  qtplatform::RegisterDialogRunner("Gruppo_Dlg", [](QWidget* parent, platform::DialogRequest& r) {
    return Run<TGruppoDlg>(parent, r, &Settings);
  });
  qtplatform::RegisterDialogRunner("Einzel_Kto", [](QWidget* parent, platform::DialogRequest& r) {
    return Run<TEinzelKto>(parent, r, &Chooser);
  });
}

void InstallSafety(store::AccountCollection* accounts) {
  safety::SetPasswordAccounts(accounts);
  safety::SetLoginStateListener(&MirrorIntoFrame);
  // The frame window is looked up when the hook runs, not now, because the frame is made only
  // after this set-up.
  shell::FrameHooks().login = [] { return safety::RunStartupLogin(platform::FrameWindow()); };
  shell::FrameHooks().leadDays = [] { return static_cast<std::int32_t>(safety::FrameLeadDays()); };
  shell::RegisterCommand(shell::kCmdNewPassword,
                         [] { return safety::RunNewPasswordCommand(platform::FrameWindow()); });
  shell::RegisterCommand(shell::kCmdSettings, [] {
    // The active ledger is likewise read at each call, so the command acts on the one active at
    // that moment.
    return safety::RunSettingsCommand(shell::State().activeLedgerWindow, platform::FrameWindow());
  });
  shell::RegisterCommand(shell::kCmdShowAccount, [] {
    return safety::RunShowAccountCommand(shell::State().activeLedgerWindow,
                                         platform::FrameWindow());
  });
}

}  // namespace safetyui
