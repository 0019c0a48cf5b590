#include "safety/ui/backup_ui.h"

#include "platform/help_context.h"
#include "platform/responder.h"
#include "qtplatform/qt_responder.h"
#include "qtplatform/window_base.h"
#include "safety/startup_check.h"
#include "safety/ui/export_dialog.h"
#include "safety/ui/import_dialog.h"
#include "safety/ui/media_box.h"
#include "safety/ui/package_dialogs.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace safetyui {
namespace {

QWidget* Frame() {
  return qtplatform::TWindowBase::WidgetOf(platform::FrameWindow());
}

// The start-up mode of "ImportDialog" goes through the platform's dialogs, so that the
// start can be driven by a scripted responder.
class StartupRestoreData : public platform::DialogData {};

}  // namespace

void RegisterBackupDialogs() {
  qtplatform::RegisterDialogRunner("ImportDialog", [](QWidget* parent, platform::DialogRequest& r) {
    return RunRestoreDialog(parent, dynamic_cast<StartupRestoreData*>(r.data) != nullptr);
  });
  for (const char* name : {"NoMedia", "NextMedia"}) {
    qtplatform::RegisterDialogRunner(name, [](QWidget* parent, platform::DialogRequest& r) {
      auto* data = dynamic_cast<MediaBoxData*>(r.data);
      if (data == nullptr) return -1;
      TMediaBox box(parent, data->kind, data->mode, data->drive);
      return box.Execute();
    });
  }
  qtplatform::RegisterDialogRunner("Pfad_auswählen",
                                   [](QWidget* parent, platform::DialogRequest& r) {
                                     auto* data = dynamic_cast<PackageSourceData*>(r.data);
                                     if (data == nullptr) return -1;
                                     TPackageSourceDialog dialog(parent, data->choice);
                                     const int result = dialog.Execute();
                                     if (result == platform::IDOK) data->choice = dialog.Choice();
                                     return result;
                                   });
}

void InstallBackupAndRestore() {
  shell::RegisterCommand(shell::kCmdBackup, [] { return RunBackupDialog(Frame()); });
  shell::RegisterCommand(shell::kCmdRestore, [] { return RunRestoreDialog(Frame(), false); });
  shell::RegisterCommand(shell::kCmdImport, [] { return RunImportDialog(Frame()); });
}

bool RunStartupCheckStep(const std::function<void(const std::string&)>& log) {
  return safety::RunStartupCheck(
      [] {
        StartupRestoreData data;
        platform::DialogRequest request;
        request.resource = "ImportDialog";
        request.data = &data;
        platform::RunDialog(request);
      },
      log);
}

}  // namespace safetyui
