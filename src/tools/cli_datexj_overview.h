#pragma once

#include "tools/cli_command.h"

namespace tools {

// datexj-overview: the Datex-J accounts with their learned dialogues, as the overview
// "Datex-J Konten-Übersicht" (command 145) shows them, from BB.DAT of the data directory.
extern const CliCommand kDatexJOverviewCommand;

}  // namespace tools
