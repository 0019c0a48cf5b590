#pragma once

#include "tools/cli_command.h"

namespace tools {

// backup --to DIR [--to DIR ...]: writes a backup of the data directory onto the folders
// in order, each one medium filled up to its capacity (the mapped capacity of the drive
// whose folder it is, else its free space), each file whole on one of them, as
// "Sicherungskopie erstellen" does. Prints "NAME -> FILE" for every file written.
extern const CliCommand kBackupCommand;

}  // namespace tools
