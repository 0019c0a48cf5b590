#pragma once

// kassiopa-cli terminal with the terminal library of the build, run as a child process
// with its arguments as a list (no shell); `output` holds standard output and error.

#include <string>
#include <vector>

#include "tools/run_program.h"

namespace datexj {

struct TerminalCliResult {
  int exitCode = -1;
  std::string output;
};

inline TerminalCliResult RunTerminalCli(std::vector<std::string> args) {
  args.insert(args.begin(), {"terminal", "--library", KASSIOPA_TERMINAL_LIBRARY});
  const testsupport::ProgramResult run =
      testsupport::RunProgram(KASSIOPA_CLI_PATH, args, std::filesystem::temp_directory_path());
  return {run.exitCode, run.out + run.err};
}

}  // namespace datexj
