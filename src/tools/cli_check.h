#pragma once

#include "tools/cli_command.h"

namespace tools {

// check: opens the data set as the program's start does (tables with their schemas, the
// user file, KONTO.DAT, TRANS.DAT), then recomputes every account's running balances in
// memory with the booking store's balance rule and compares them with the stored ones,
// and checks every transfer's counter booking and every split booking's sum. Prints one
// line per inconsistency; exit 1 when there is one.
extern const CliCommand kCheckCommand;

}  // namespace tools
