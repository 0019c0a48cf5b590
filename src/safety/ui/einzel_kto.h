#pragma once

// "Einzel_Kto": the account chooser. It shows the lines of its request data and leaves
// the selected line there; OK or a double click ends it with OK.

#include "qtplatform/dialog.h"
#include "safety/account_chooser.h"

namespace safetyui {

class TEinzelKto : public qtplatform::TDialog {
  Q_OBJECT

public:
  TEinzelKto(QWidget* parent, safety::AccountChooserData& data);

protected:
  void SetupDialog() override;
  bool Validate() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  safety::AccountChooserData& m_data;
};

}  // namespace safetyui
