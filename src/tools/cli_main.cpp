// kassiopa-cli: the headless twin of the program's dialogs on the data directory. Every
// command is a line of the command table (cli_command.cpp); "kassiopa-cli --help" lists
// them, "kassiopa-cli BEFEHL --help" describes one.
//
//   kassiopa-cli [--today TT.MM.JJJJ] [-C VERZEICHNIS] BEFEHL [ANGABEN]
//
// Exit codes (every command): 0 done; 1 a check failed; 2 a wrong call, bad input or data
// that cannot be read (nothing changed); 3 the output could not be written.

#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/cli_command.h"

int main(int argcGiven, char** argvGiven) {
  std::vector<char*> rest;
  if (const std::optional<int> code = tools::TakeGlobalOptions(argcGiven, argvGiven, rest)) {
    return *code;
  }
  const int argc = static_cast<int>(rest.size()) - 1;
  char** const argv = rest.data();
  if (argc < 2) {
    tools::PrintOverview(std::cerr);
    return tools::kExitBadInput;
  }
  const tools::CliCommand* command = tools::FindDataSetCommand(argv[1]);
  if (command == nullptr) {
    tools::CliError() << "unbekannter Befehl \"" << std::string_view(argv[1]) << "\"\n";
    tools::PrintOverview(std::cerr);
    return tools::kExitBadInput;
  }
  return tools::RunDataSetCommand(*command, argc - 2, argv + 2);
}
