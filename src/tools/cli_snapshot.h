#pragma once

#include "tools/cli_command.h"

namespace tools {

// snapshot take|restore|delete N: the data-set snapshots of slot N.
extern const CliCommand kSnapshotCommand;

}  // namespace tools
