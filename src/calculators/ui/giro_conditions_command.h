#pragma once

// Command 139 "&Girokonten...": the giro conditions library (giro_conditions_library.h).

namespace calculators::ui {

// Makes command 139 live.
void InstallGiroConditions();

}  // namespace calculators::ui
