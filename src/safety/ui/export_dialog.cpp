#include "safety/ui/export_dialog.h"

#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_messages.h"
#include "safety/backup_run.h"
#include "safety/data_set_closing.h"

namespace safetyui {
namespace {

constexpr int kRunButton = 182;
constexpr int kListLabel = 105;

}  // namespace

TExportDialog::TExportDialog(QWidget* parent)
    : TBackupDialogBase(parent, "ExportDialog", PathMode::kTarget, kRunButton) {}

void TExportDialog::SetupDialog() {
  SetHelpContext(safety::kHelpExportDialog);
  Disable(kRunButton);
  Disable(platform::IDCANCEL);
  FillList();
  Hide(kFileList);
  Hide(kListLabel);
}

void TExportDialog::FillList() {
  ResetContent(kFileList);
  for (const safety::BackupEntry& entry : safety::BuildBackupList(&m_headCount)) {
    AddString(kFileList, entry.name);
  }
}

void TExportDialog::RunSelected() {
  Show(kFileList);
  Show(kListLabel);
  Disable(kPathButton);
  Disable(kRunButton);
  Disable(kEndButton);
  Enable(platform::IDCANCEL);
  m_cancelled = false;
  Park();
  safety::CloseDataSet();
  FillList();

  m_running = true;
  bool done = false;
  {
    platform::WaitCursor wait;
    std::unique_ptr<safety::TBackupMedia> media = Media();
    std::unique_ptr<safety::TMediaQuestions> questions = MakeQuestions(safety::MediaMode::kWrite);
    safety::TBackupRun run(safety::BuildBackupList(), *media, *questions, Handle());
    done = run.Run();
  }
  m_running = false;

  m_completed = done;
  Disable(platform::IDCANCEL);
  Hide(kFileList);
  Hide(kListLabel);
  Enable(kPathButton);
  Enable(kEndButton);
  Focus(done ? kEndButton : kPathButton);
}

void TExportDialog::End() {
  if (!m_completed) m_cancelled = true;
  TBackupDialogBase::End();
}

int RunBackupDialog(QWidget* parent) {
  TExportDialog dialog(parent);
  const int result = dialog.Execute();
  return result == platform::IDOK && dialog.Completed() ? 1 : 2;
}

}  // namespace safetyui
