#pragma once

#include "tools/cli_command.h"

namespace tools {

// dump DATEI: an object-stream file of the data directory as JSON on standard output.
// write DATEI < JSON: the file from the JSON on standard input, byte for byte what dump
// showed, written beside the file and put in its place as one data-set step.
// DATEI is a plain file name, found whatever its case; its kind follows from its name.
extern const CliCommand kDumpCommand;
extern const CliCommand kWriteCommand;

}  // namespace tools
