#pragma once

#include "tools/cli_command.h"

namespace tools {

// forecast (--until TT.MM.JJJJ | --balance BETRAG) [--account N]: a whole simulation in
// one call — the data set copied aside, the forecast posted, the balances reported, the
// data set put back.
extern const CliCommand kForecastCommand;

}  // namespace tools
