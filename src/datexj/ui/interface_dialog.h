#pragma once

// Schnittstellen_Dlg (command 124): the serial interface COM1-COM4 of the block.

#include "datexj/datexj_params.h"
#include "qtplatform/dialog.h"

namespace datexjui {

class TSchnittstellenDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TSchnittstellenDlg(QWidget* parent, datexj::DatexJParams& params);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  datexj::DatexJParams& m_params;
};

}  // namespace datexjui
