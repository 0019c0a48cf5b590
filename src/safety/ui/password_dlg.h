#pragma once

// "Password_Dlg" in its three modes (login, old password, new password). What the
// dialog does lives in safety::TPasswordDialogLogic; this class shows it.

#include "qtplatform/dialog.h"
#include "safety/password_dialog_logic.h"

namespace safetyui {

class TPasswordDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TPasswordDlg(QWidget* parent, safety::TPasswordDialogLogic& logic);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  safety::TPasswordDialogLogic& m_logic;
};

}  // namespace safetyui
