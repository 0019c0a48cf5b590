#pragma once

// The settings dialog "Gruppo_Dlg" ("Einstellungen", frame command 119) without its
// widgets: the request data with the working copy (settings_edit.h) and what OK does.

#include <cstdint>

#include "platform/message_layer.h"
#include "platform/responder.h"
#include "safety/settings_edit.h"

namespace safety {

// Controls of "Gruppo_Dlg".
inline constexpr int kSettingsAccountList = 101;
inline constexpr int kSettingsColourList = 102;
inline constexpr int kSettingsLeadDays = 103;
inline constexpr int kSettingsKeepTree = 104;
inline constexpr int kSettingsUp = 190;
inline constexpr int kSettingsDown = 191;
inline constexpr int kSettingsLeadPlus = 192;
inline constexpr int kSettingsLeadMinus = 193;
inline constexpr std::int32_t kHelpSettingsDialog = 2050;

struct SettingsDialogData : public platform::DialogData {
  SettingsDialogData(const UserRecord& record, platform::WindowHandle ledger)
      : edit(record), ledgerWindow(ledger) {}
  TSettingsEdit edit;
  platform::WindowHandle ledgerWindow;  // receives WM_LEDGERRELOAD after OK
};

// OK of the dialog: the account list, the lead time (also the frame's) and the option go
// into the user record, which is saved with the current credentials; the ledger window
// is told to reload. A failed save is reported; the changes stay in memory.
void AcceptSettings(const SettingsDialogData& data, platform::WindowHandle owner);

// Runs "Gruppo_Dlg" on the current user record; answers the dialog's result. Cancel
// changes nothing.
int RunSettingsDialog(platform::WindowHandle ledgerWindow, platform::WindowHandle owner);

}  // namespace safety
