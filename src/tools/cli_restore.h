#pragma once

#include "tools/cli_command.h"

namespace tools {

// restore --from DIR [--from DIR ...] --password-file FILE [--name NAME]: loads the
// backup on the folders into the staging folder, checks it as the start opens a data set,
// checks the backup's own login (name: --name, else the owner's name in the backup's
// user file; password: the first line of FILE; an unprotected backup needs neither) and
// makes it effective in one step, as "Sicherungskopie laden" does.
extern const CliCommand kRestoreCommand;

}  // namespace tools
