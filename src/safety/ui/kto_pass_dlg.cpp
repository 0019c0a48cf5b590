/*
 * Passes the typed password to the logic object and turns its three answers into closing with OK,
 * closing with cancel or staying open.
 */
#include "safety/ui/kto_pass_dlg.h"

namespace safetyui {

TKtoPassDlg::TKtoPassDlg(QWidget* parent, safety::TAccountPasswordLogic& logic)
    : TDialog(parent, "KtoPass_Dlg"), m_logic(logic) {}

void TKtoPassDlg::SetupDialog() {
  SetHelpContext(safety::kHelpAccountPasswordDialog);
  SetText(safety::kAccountPasswordField, "");
  Focus(safety::kAccountPasswordField);
}

bool TKtoPassDlg::Validate() {
  // The password as typed: blanks count.
  switch (m_logic.Ok(Text(safety::kAccountPasswordField), Handle())) {
    case safety::AccountPasswordResult::Accepted:
      return true;
    case safety::AccountPasswordResult::GaveUp:
      // The dialog ends here with cancel, so false is returned to keep it from counting as
      // accepted.
      EndDialog(platform::IDCANCEL);
      return false;
    case safety::AccountPasswordResult::StayOpen:
      break;
  }
  Focus(safety::kAccountPasswordField);
  SelectText(safety::kAccountPasswordField, 0, -1);
  return false;
}

}  // namespace safetyui
