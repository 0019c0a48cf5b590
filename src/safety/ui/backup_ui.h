#pragma once

// Puts backup, restore, the start-up check and the import of data packages into the
// program. Call once at start, after its QApplication and before the frame is made:
//
//   safetyui::RegisterBackupDialogs();
//   safetyui::InstallBackupAndRestore();
//
// It registers commands 132 "Sicherungskopie erstellen" (also what the frame's close
// query runs), 133 "Sicherungskopie laden" and 102 "Daten importieren...". The program
// fills safety::DataSetClosingHooks() and runs RunStartupCheckStep before its database
// starts.

#include <functional>
#include <string>

namespace safetyui {

// Makes "ImportDialog" runnable by name (the start-up check asks for it that way).
void RegisterBackupDialogs();
void InstallBackupAndRestore();

// The start-up step: settles a restore a kill interrupted, checks the data set and, when
// data files are missing, runs the restore dialog in start-up mode. False: the program
// must end. `log` gets what settling did.
bool RunStartupCheckStep(const std::function<void(const std::string&)>& log);

}  // namespace safetyui
