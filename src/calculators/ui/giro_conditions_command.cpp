/*
 * Binds the giro conditions command to a handler that runs a new library object per call and
 * answers 0.
 */
#include "calculators/ui/giro_conditions_command.h"

#include "calculators/giro_conditions_library.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"

namespace calculators::ui {

void InstallGiroConditions() {
  shell::RegisterCommand(shell::kCmdGiroConditions, [] {
    GiroConditionsLibrary().Run();
    return 0;
  });
}

}  // namespace calculators::ui
