#pragma once

#include "tools/cli_command.h"

namespace tools {

// tans list|add|delete --account N [TAN ...]: an account's TAN list, on the rules of the
// dialog "TanVerwaltung" (datexj/tan_list.h).
extern const CliCommand kTansCommand;

}  // namespace tools
