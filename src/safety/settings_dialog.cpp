#include "safety/settings_dialog.h"

#include "platform/window_messages.h"
#include "safety/login.h"
#include "safety/login_messages.h"

namespace safety {

void AcceptSettings(const SettingsDialogData& data, platform::WindowHandle owner) {
  UserRecord& record = CurrentUserRecord();
  data.edit.ApplyTo(record);
  SetFrameLeadDays(record.LeadDays);
  if (!SaveUserRecord(CurrentUserName(), CurrentPassword())) ShowUserFileNotSaved(owner);
  platform::SendMessage(data.ledgerWindow, platform::WM_LEDGERRELOAD);
}

int RunSettingsDialog(platform::WindowHandle ledgerWindow, platform::WindowHandle owner) {
  SettingsDialogData data(CurrentUserRecord(), ledgerWindow);
  platform::DialogRequest request;
  request.resource = "Gruppo_Dlg";
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request);
}

}  // namespace safety
