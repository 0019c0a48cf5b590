#pragma once

#include "tools/cli_command.h"

namespace tools {

// print-transfer-test --pdf DATEI: the test page of the transfer form settings.
extern const CliCommand kPrintTransferTestCommand;

}  // namespace tools
