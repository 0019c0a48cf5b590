#pragma once

// Puts the login, passwords and settings into the program. The program calls both once
// at start, after its QApplication and before the frame is made:
//
//   safetyui::RegisterSafetyDialogs();
//   safetyui::InstallSafety(&accounts);
//
// RegisterSafetyDialogs makes the four dialogs runnable by name (Password_Dlg,
// KtoPass_Dlg, Gruppo_Dlg, Einzel_Kto). InstallSafety fills the frame's login and
// lead-time hooks (set-up steps 8-10), registers commands 101, 119 and 127, mirrors the
// login state (access flag, password-dialog-open flag, credentials, lead time) into the
// frame's state, which its timers, command 142 and CreateChild check, and tells
// AskAccountPassword where the accounts are.

#include "store/account_collection.h"

namespace safetyui {

void RegisterSafetyDialogs();
// `accounts`: the program's account collection (not owned; may be nullptr until known,
// then AskAccountPassword(number) beeps and answers false).
void InstallSafety(store::AccountCollection* accounts);

}  // namespace safetyui
