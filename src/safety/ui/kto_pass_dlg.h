#pragma once

// "KtoPass_Dlg": the password of a secret account, three tries
// (safety::TAccountPasswordLogic).

#include "qtplatform/dialog.h"
#include "safety/account_password.h"

namespace safetyui {

class TKtoPassDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TKtoPassDlg(QWidget* parent, safety::TAccountPasswordLogic& logic);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  safety::TAccountPasswordLogic& m_logic;
};

}  // namespace safetyui
