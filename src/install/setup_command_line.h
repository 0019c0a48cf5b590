#pragma once

// The command line of kassiopa-setup:
//
//   kassiopa-setup                          the main window; source: the program's folder
//   kassiopa-setup --source DIR             the main window reading from DIR
//   kassiopa-setup --target DIR --source DIR --owner NAME --address TEXT --yes
//                                           the same steps without a window; --yes answers
//                                           every question with "Ja" (keep the data of an
//                                           installation, replace the menu group)
//
// Exit codes without a window: 0 installed, 1 a step failed (its message on stderr),
// 2 bad options or the target unchanged by a failed copy.

#include <filesystem>
#include <optional>
#include <string>

namespace setup {

struct CommandLine {
  std::filesystem::path source;  // empty: the default
  std::optional<std::filesystem::path> target;
  std::string owner;
  std::string address;
  bool yes = false;
  bool help = false;
};

// nullopt with a German `error` for options that do not fit together.
std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error);

// The folder the installer reads from when none is given: its own folder when that
// holds DAT.LST, else `fallback` (the build's first medium).
std::filesystem::path DefaultSource(const std::filesystem::path& fallback);

// Runs the installation without a window; answers the exit code.
int RunWithoutWindow(const CommandLine& line);

}  // namespace setup
