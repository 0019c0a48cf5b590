#pragma once

#include "tools/cli_command.h"

namespace tools {

// reorganise: every running balance of BUCH recomputed (command 125).
extern const CliCommand kReorganiseCommand;

}  // namespace tools
