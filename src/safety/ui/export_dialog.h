#pragma once

// "ExportDialog" ("Sicherungskopie erstellen"): choose the target (181), write the backup
// (182) onto as many media as it takes, end (109). The run is safety::TBackupRun; the
// dialog shows the files still to save in list 102 and closes the data set while it runs.

#include "safety/ui/backup_dialog_base.h"

namespace safetyui {

class TExportDialog : public TBackupDialogBase {
  Q_OBJECT

public:
  explicit TExportDialog(QWidget* parent);
  bool Completed() const { return m_completed; }

protected:
  void SetupDialog() override;
  void FillList() override;
  void RunSelected() override;
  void End() override;

private:
  bool m_completed = false;
  std::size_t m_headCount = 0;
};

// Command 132 and the frame's close query: 1 when the backup was written completely and
// the user then pressed "beenden", else 2.
int RunBackupDialog(QWidget* parent);

}  // namespace safetyui
