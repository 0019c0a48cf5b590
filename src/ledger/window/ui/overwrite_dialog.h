#pragma once

// OverwriteDlg ("Sicherheitsabfrage"): shows the booking the deletion run stands on
// (date 102, category 103, recipient 104, amount 105) and hands "Ja" (106), "Nein" (107),
// "Alle" (108) and "Abbruch" (2) to ledger::TOverwriteRun.

#include "ledger/window/deletion.h"
#include "qtplatform/dialog.h"

namespace ledger::ui {

class TOverwriteDlg : public qtplatform::TDialog {
public:
  TOverwriteDlg(QWidget* parent, ledger::TOverwriteRun& run);

  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  // Shows the booking of the run's position, or ends the dialog when the run is done.
  void ShowCurrent();

  ledger::TOverwriteRun& m_run;
};

}  // namespace ledger::ui
