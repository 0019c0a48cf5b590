#include "safety/startup_check.h"

#include <string>

#include "platform/responder.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_messages.h"
#include "safety/restore_switch.h"

namespace safety {

StartupCheckResult CheckDataSetAtStart(platform::WindowHandle owner) {
  const MissingFiles missing = FindMissingFiles();
  if (missing.Complete()) return StartupCheckResult::kComplete;
  const bool program = !missing.programFiles.empty();
  platform::MessageBoxRequest request{kStartupCheckCaption,
                                      program ? kProgramFilesMissingText : kDataFilesMissingText,
                                      platform::BoxIcon::Exclamation,
                                      platform::BoxButtons::Ok,
                                      owner,
                                      true};
  platform::ShowMessageBox(request);
  return program ? StartupCheckResult::kProgramFilesMissing : StartupCheckResult::kDataFilesMissing;
}

bool RunStartupCheck(const std::function<void()>& restoreAtStart,
                     const std::function<void(const std::string&)>& log,
                     platform::WindowHandle owner) {
  const std::string settled = SettleRestoreAtStart();
  if (!settled.empty() && log) log(settled);
  switch (CheckDataSetAtStart(owner)) {
    case StartupCheckResult::kComplete:
      return true;
    case StartupCheckResult::kProgramFilesMissing:
      return false;
    case StartupCheckResult::kDataFilesMissing:
      break;
  }
  if (restoreAtStart) restoreAtStart();
  return FindMissingFiles().Complete();
}

}  // namespace safety
