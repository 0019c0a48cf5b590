#include "safety/ui/backup_ui.h"

#include "platform/help_context.h"
#include "qtplatform/window_base.h"
#include "safety/startup_check.h"
#include "safety/ui/export_dialog.h"
#include "safety/ui/import_dialog.h"
#include "safety/ui/package_dialogs.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace safetyui {
namespace {

QWidget* Frame() {
  return qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
}

}  // namespace

void InstallBackupAndRestore() {
  shell::RegisterCommand(shell::kCmdBackup, [] { return RunBackupDialog(Frame()); });
  shell::RegisterCommand(shell::kCmdRestore, [] { return RunRestoreDialog(Frame(), false); });
  shell::RegisterCommand(shell::kCmdImport, [] { return RunImportDialog(Frame()); });
}

bool RunStartupCheckStep(const std::function<void(const std::string&)>& log) {
  return safety::RunStartupCheck([] { RunRestoreDialog(nullptr, true); }, log);
}

}  // namespace safetyui
