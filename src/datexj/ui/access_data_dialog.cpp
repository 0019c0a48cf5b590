#include "datexj/ui/access_data_dialog.h"

#include "datexj/configuration_rules.h"
#include "datexj/ui/config_messages.h"

namespace datexjui {
namespace {

constexpr int kPhone = 101, kAutoDial = 102, kConnectionId = 103, kCoUser = 104, kPassword = 105,
              kAutoLogin = 106, kMobile = 107, kSubscriber = 108, kSubscriberLabel = 208;

}  // namespace

TTeilnehmerdatenDlg::TTeilnehmerdatenDlg(QWidget* parent, datexj::DatexJParams& params)
    : TDialog(parent, "Teilnehmerdaten_Dlg"), m_params(params) {}

void TTeilnehmerdatenDlg::SetupDialog() {
  SetText(kPhone, m_params.PhoneNumber);
  Check(kAutoDial, m_params.AutoDial);
  SetText(kConnectionId, m_params.ConnectionId);
  Check(kMobile, m_params.Mobile);
  SetText(kSubscriber, m_params.SubscriberNo);
  SetText(kCoUser, m_params.CoUserNo);
  SetText(kPassword, m_params.Password);
  Check(kAutoLogin, m_params.AutoLogin && m_params.AutoDial);
  UpdateStates();
}

void TTeilnehmerdatenDlg::UpdateStates() {
  // Automatic log-in only with automatic dialling; the subscriber number only with a
  // mobile connection.
  Enable(kAutoLogin, IsChecked(kAutoDial));
  if (!IsChecked(kAutoDial)) Check(kAutoLogin, false);
  Enable(kSubscriber, IsChecked(kMobile));
  Enable(kSubscriberLabel, IsChecked(kMobile));
}

bool TTeilnehmerdatenDlg::Command(int id) {
  if (id == kAutoDial) {
    Check(kAutoLogin, false);
    UpdateStates();
    return true;
  }
  if (id == kMobile) {
    UpdateStates();
    return true;
  }
  return TDialog::Command(id);
}

bool TTeilnehmerdatenDlg::Validate() {
  datexj::AccessInput input;
  input.phoneNumber = Text(kPhone);
  input.autoDial = IsChecked(kAutoDial);
  input.connectionId = Text(kConnectionId);
  input.mobile = IsChecked(kMobile);
  input.subscriberNo = Text(kSubscriber);
  input.coUserNo = Text(kCoUser);
  input.password = Text(kPassword);
  input.autoLogin = IsChecked(kAutoLogin);
  int step = 0;
  while (const auto message = datexj::NextAccessCheck(input, step)) {
    if (!ShowConfigMessage(Handle(), *message)) {
      Focus(message->field);
      return false;
    }
  }
  datexj::ApplyAccessData(input, m_params);
  return true;
}

}  // namespace datexjui
