#pragma once

// "ImportDialog" ("Sicherungskopie laden"): choose the source (181), load the backup
// (183) into the staging folder, check it, ask whether to make it effective, check the
// backup's own login and switch to it in one step (safety::SwitchToRestored), end (109).
// In start-up mode the data set is not open yet: nothing is closed, parked or reopened,
// and the start goes on only when the data set is complete afterwards.

#include "safety/ui/backup_dialog_base.h"

namespace safetyui {

class TImportDialog : public TBackupDialogBase {
  Q_OBJECT

public:
  TImportDialog(QWidget* parent, bool startupMode);

protected:
  void SetupDialog() override;
  void FillList() override;
  void RunSelected() override;

private:
  // What is done after a successful switch; true when the dialog ended.
  void Restored();

  bool m_startupMode;
};

// Command 133 (startupMode false) and the start-up check (true).
int RunRestoreDialog(QWidget* parent, bool startupMode);

}  // namespace safetyui
