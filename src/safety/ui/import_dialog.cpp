#include "safety/ui/import_dialog.h"

#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/program_exit.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_login.h"
#include "safety/backup_messages.h"
#include "safety/data_set_closing.h"
#include "safety/login.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "shell/shell_state.h"

namespace safetyui {
namespace {

constexpr int kRunButton = 183;
constexpr int kLoadLabel = 104;
constexpr int kMoveLabel = 105;

void Hint(const std::string& text, platform::WindowHandle owner) {
  platform::MessageBoxRequest request{
      safety::kHintCaption,     text,  platform::BoxIcon::Exclamation,
      platform::BoxButtons::Ok, owner, true};
  platform::ShowMessageBox(request);
}

}  // namespace

TImportDialog::TImportDialog(QWidget* parent, bool startupMode)
    : TBackupDialogBase(parent, "ImportDialog", PathMode::kSource, kRunButton),
      m_startupMode(startupMode) {}

void TImportDialog::SetupDialog() {
  SetHelpContext(safety::kHelpImportDialog);
  Disable(kRunButton);
  Disable(platform::IDCANCEL);
  FillList();
  Hide(kFileList);
  Hide(kLoadLabel);
  Hide(kMoveLabel);
}

void TImportDialog::FillList() {
  ResetContent(kFileList);
  for (std::string_view name : safety::kBackupDataFiles) AddString(kFileList, name);
}

void TImportDialog::RunSelected() {
  Disable(kPathButton);
  Disable(kEndButton);
  Disable(kRunButton);
  Enable(platform::IDCANCEL);
  Show(kFileList);
  Show(kLoadLabel);
  FillList();
  if (!m_startupMode) {
    Park();
    safety::CloseDataSet();
  }
  m_cancelled = false;

  m_running = true;
  bool loaded = false;
  {
    platform::WaitCursor wait;
    std::unique_ptr<safety::TBackupMedia> media = Media();
    std::unique_ptr<safety::TMediaQuestions> questions = MakeQuestions(safety::MediaMode::kRead);
    safety::TRestoreLoad load(*media, *questions, Handle());
    loaded = load.Run();
  }
  m_running = false;

  auto finish = [this](int focus) {
    Disable(platform::IDCANCEL);
    Enable(kPathButton);
    Enable(kEndButton);
    Focus(focus);
    Hide(kFileList);
    Hide(kLoadLabel);
    Hide(kMoveLabel);
  };
  if (!loaded) {
    finish(kPathButton);
    return;
  }

  platform::MessageBoxRequest question{safety::kQuestionCaption,
                                       safety::kRestoreLoadedQuestion,
                                       platform::BoxIcon::Question,
                                       platform::BoxButtons::YesNo,
                                       Handle(),
                                       true};
  if (platform::ShowMessageBox(question) != platform::IDYES ||
      !safety::CheckBackupLogin(Handle())) {
    safety::RemoveStagingFolder();
    Hint(safety::kRestoreNotEffectiveText, Handle());
    finish(kEndButton);
    return;
  }

  Disable(platform::IDCANCEL);
  Show(kMoveLabel);
  Hide(kLoadLabel);
  std::string error;
  const safety::SwitchOutcome outcome = safety::SwitchToRestored(&error);
  switch (outcome) {
    case safety::SwitchOutcome::kRestored:
      Hint(safety::kRestoreEffectiveText, Handle());
      finish(kEndButton);
      Restored();
      return;
    case safety::SwitchOutcome::kOldKept:
      safety::RemoveStagingFolder();
      Hint(std::string(safety::kRestoreSwitchFailedText) + "\n" + error, Handle());
      finish(kPathButton);
      return;
    case safety::SwitchOutcome::kFinishAtStart:
      // Part of the old set is replaced: the program must not go on with it; the next
      // start finishes the switch.
      Hint(error, Handle());
      platform::EndProgram(1);
      return;
  }
}

void TImportDialog::Restored() {
  if (!m_startupMode) {
    safety::ReopenDataSet();
    Unpark();
    // The restored user file is the one in memory now, with the backup's credentials.
    safety::CheckLogin(safety::CurrentUserName(), safety::CurrentPassword());
    safety::SetAccessGranted(true);
    safety::SetFrameLeadDays(safety::CurrentUserRecord().LeadDays);
    if (shell::State().activeLedgerWindow != platform::kNoWindow) {
      platform::SendMessage(shell::State().activeLedgerWindow, platform::WM_LEDGERRELOAD);
    }
  }
  End();
}

int RunRestoreDialog(QWidget* parent, bool startupMode) {
  TImportDialog dialog(parent, startupMode);
  return dialog.Execute();
}

}  // namespace safetyui
