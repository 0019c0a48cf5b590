/*
 * Shows what the logic object prescribes for the current mode and leaves the decision on OK to it,
 * handing over the dialog itself for access.
 */
#include "safety/ui/password_dlg.h"

namespace safetyui {

TPasswordDlg::TPasswordDlg(QWidget* parent, safety::TPasswordDialogLogic& logic)
    : TDialog(parent, "Password_Dlg"), m_logic(logic) {}

void TPasswordDlg::SetupDialog() {
  const safety::PasswordDialogSetup setup = m_logic.Setup();
  SetHelpContext(setup.helpContext);
  if (!setup.caption.empty()) SetCaption(setup.caption);
  SetText(safety::kPasswordNameField, setup.nameText);
  SetText(safety::kPasswordField, "");
  SetText(safety::kPasswordControlField, "");
  // The control field and its label switch together, so neither is left alone in a mode without
  // control entry.
  for (int id : {safety::kPasswordControlField, safety::kPasswordControlLabel}) {
    Show(id, setup.showControl);
    Enable(id, setup.showControl);
  }
  Focus(safety::kPasswordNameField);
  SelectText(safety::kPasswordNameField, 0, -1);
}

bool TPasswordDlg::Validate() {
  return m_logic.Ok(*this) == safety::PasswordOkResult::Accepted;
}

}  // namespace safetyui
