#pragma once

#include "tools/cli_command.h"

namespace tools {

// balances [--date TT.MM.JJJJ]: every account of the account list with its balance on
// that date (the running balance of its last executed booking up to then, 0 without
// one), then the total.
extern const CliCommand kBalancesCommand;

}  // namespace tools
