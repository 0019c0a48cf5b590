#pragma once

// Preferences_Dlg (command 143): the display flags of the block, check boxes 101-104 for
// bits 0-3.

#include "datexj/datexj_params.h"
#include "qtplatform/dialog.h"

namespace datexjui {

class TPreferencesDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TPreferencesDlg(QWidget* parent, datexj::DatexJParams& params);

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  datexj::DatexJParams& m_params;
};

}  // namespace datexjui
