#include "safety/ui/backup_dialog_base.h"

#include <QCoreApplication>

#include "platform/window_messages.h"
#include "safety/data_set_closing.h"
#include "safety/ui/media_box.h"

namespace safetyui {

class TBackupDialogBase::Questions : public safety::TMediaQuestions {
public:
  explicit Questions(TBackupDialogBase& dialog) : m_dialog(dialog) {}
  bool NoMedia(safety::MediaMode mode, const std::string& drive) override {
    return AskForMedium(m_dialog.Handle(), MediaBoxKind::kNoMedia, mode, drive);
  }
  bool NextMedia(safety::MediaMode mode, const std::string& drive) override {
    return AskForMedium(m_dialog.Handle(), MediaBoxKind::kNextMedia, mode, drive);
  }
  bool Cancelled() override {
    // The dialog's waiting messages run here (repaint, Cancel).
    QCoreApplication::processEvents();
    return m_dialog.m_cancelled;
  }
  void Copying(const std::string& name) override { m_dialog.SelectInList(name); }
  void Copied(const std::string& name, const std::filesystem::path&) override {
    m_dialog.RemoveFromList(name);
  }

private:
  TBackupDialogBase& m_dialog;
};

TBackupDialogBase::TBackupDialogBase(QWidget* parent, std::string_view resource, PathMode mode,
                                     int runButton)
    : TDialog(parent, resource), m_mode(mode), m_runButton(runButton) {}

bool TBackupDialogBase::Command(int id) {
  if (id == platform::IDCANCEL) {
    // Cancel during a run stops it at its next check; otherwise (Esc, the close box) it
    // is "beenden".
    if (m_running) {
      m_cancelled = true;
    } else {
      End();
    }
    return true;
  }
  if (id == kPathButton) {
    ChoosePath();
    return true;
  }
  if (id == m_runButton) {
    RunSelected();
    return true;
  }
  if (id == kEndButton) {
    End();
    return true;
  }
  return TDialog::Command(id);
}

void TBackupDialogBase::ChoosePath() {
  Disable(m_runButton);
  Focus(kPathButton);
  TPathDialog dialog(this, m_mode, m_path);
  if (dialog.Execute() == platform::IDOK && !safety::IsDataDirectory(dialog.Path())) {
    m_path = dialog.Path();
    Enable(m_runButton);
    Focus(m_runButton);
  }
  FillList();
}

void TBackupDialogBase::End() {
  if (WindowsParked()) {
    safety::ReopenDataSet();
    Unpark();
  }
  EndDialog(m_cancelled ? platform::IDCANCEL : platform::IDOK);
}

void TBackupDialogBase::Park() {
  m_parking.Park(this);
}

void TBackupDialogBase::Unpark() {
  m_parking.Unpark();
}

void TBackupDialogBase::RemoveFromList(const std::string& name) {
  const int index = FindStringExact(kFileList, -1, name);
  if (index >= 0) DeleteString(kFileList, index);
}

void TBackupDialogBase::SelectInList(const std::string& name) {
  SetCurSel(kFileList, FindStringExact(kFileList, -1, name));
}

std::unique_ptr<safety::TBackupMedia> TBackupDialogBase::Media() const {
  return safety::MediaOfFolder(m_path);
}

std::unique_ptr<safety::TMediaQuestions> TBackupDialogBase::MakeQuestions(safety::MediaMode) {
  return std::make_unique<Questions>(*this);
}

}  // namespace safetyui
