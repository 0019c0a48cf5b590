#pragma once

// "Gruppo_Dlg" ("Einstellungen"): account order and colours, lead time, and
// "Kategorienverzeichnis festhalten", on the working copy of its request data
// (safety::TSettingsEdit). OK hands the copy to safety::AcceptSettings.

#include "qtplatform/dialog.h"
#include "safety/settings_dialog.h"

namespace safetyui {

class TGruppoDlg : public qtplatform::TDialog {
  Q_OBJECT

public:
  TGruppoDlg(QWidget* parent, safety::SettingsDialogData& data);

  bool Command(int id) override;

  // Height of one colour item in pixels.
  static constexpr int kSwatchHeight = 18;

protected:
  void SetupDialog() override;
  bool Validate() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void FillAccounts();
  void ShowSelectedColour();
  void ShowLeadDays();

  safety::SettingsDialogData& m_data;
};

}  // namespace safetyui
