#pragma once

// Teilnehmerdaten_Dlg (command 130): telephone number and access data of the block.
// OK runs the checks of datexj::NextAccessCheck in their order; a failed check shows its
// message, focuses its field and keeps the dialog open.

#include "datexj/datexj_params.h"
#include "qtplatform/dialog.h"

namespace datexjui {

class TTeilnehmerdatenDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TTeilnehmerdatenDlg(QWidget* parent, datexj::DatexJParams& params);

protected:
  void SetupDialog() override;
  bool Validate() override;
  bool Command(int id) override;

private:
  void UpdateStates();
  datexj::DatexJParams& m_params;
};

}  // namespace datexjui
