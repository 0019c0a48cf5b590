#pragma once

// The frame of kassiopa-cli: the global options before the command, the one command
// table with its German help, the exit codes and the reading of options. A command is a
// CliCommand in its own cli_<name>.cpp and one line in the table of cli_command.cpp.
//
// One convention for all: "BEFEHL --help" prints the command's help on standard output
// and exits 0; the exit codes below; CSV is UTF-8 with ";" between the columns, a header
// line, a decimal comma and no thousands points (cli_csv.h); a writing command outside a
// data directory stops before it takes the directory's lock (cli_data_directory.h).
//
//   kassiopa-cli [--today TT.MM.JJJJ] [-C VERZEICHNIS] BEFEHL [ANGABEN]
//
// --today sets the program's Today as "-d:" does for the program; -C runs in another data
// directory (the current one otherwise). Both hold for every command of the tool.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "store/data_set_transaction.h"

namespace tools {

// Exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitCheckFailed = 1;
inline constexpr int kExitBadInput = 2;  // bad call, bad input or unreadable data; nothing changed
// The result could not be written to standard output (a full disk, a closed pipe), or
// the command failed after a step of it was stored; what the command stored is stored.
inline constexpr int kExitOutputFailed = 3;

using CliArgs = std::vector<std::string_view>;

struct CliCommand {
  std::string_view name;
  std::string_view synopsis;  // the call, after "kassiopa-cli "
  std::string_view help;      // German: what it does, its options and columns
  int (*run)(const CliArgs& args);
};

// Runs `run(argc, argv)` on `args` (argv[0] the first argument, argv[argc] null), for a
// command whose code reads argc/argv.
int RunWithArgv(const CliArgs& args, int (*run)(int argc, char** argv));

// Every command in the order of the overview: the file commands (dump, write, calc,
// print-bookings, chart), then the data-set commands.
std::span<const CliCommand* const> DataSetCommands();
const CliCommand* FindDataSetCommand(std::string_view name);

// Takes the global options from the front of the call and applies them (Today, the
// current directory). Answers an exit code when the call ends there (--help alone, a bad
// option); otherwise nullopt, with `rest` holding the program name and the arguments
// after the options (followed by a null pointer, as argv is).
std::optional<int> TakeGlobalOptions(int argc, char** argv, std::vector<char*>& rest);

// Runs a data-set command with the arguments after its name ("--help" prints its help).
int RunDataSetCommand(const CliCommand& command, int argc, char** argv);

// Runs a command that may write the data set: a run-time error ends it with a German
// message and kExitBadInput, and kExitBadInput becomes kExitOutputFailed (with a line
// saying so) when a step of the command was stored before the failure.
int RunGuarded(const std::function<int()>& run);

// The message for a step whose Commit answered false, with `tail` ("es wurde nichts
// angelegt") only when the step is truly not stored.
std::string StepFailure(const store::TDataSetTransaction& step, std::string_view tail);
// The same for a step's text known to be stored (or perhaps stored) or not.
std::string StepFailure(std::string_view text, bool stored, std::string_view tail);

// The overview of every command for "kassiopa-cli --help".
void PrintOverview(std::ostream& out);

// "kassiopa-cli: " on standard error, for a message that follows.
std::ostream& CliError();
// The exit code after a command wrote its result to standard output: kExitDone, or
// kExitOutputFailed with a German message saying whether the data set was changed.
int FinishOutput(bool stored);

// A store step's German text with what that means for the command ("es wurde nichts
// eingelesen"): "TEXT; tail", or "TEXT. Tail." when the text is a sentence already. Line
// breaks of the text become spaces.
std::string WithConsequence(std::string_view text, std::string_view tail);

// Reads "--NAME WERT" pairs into `values` (one slot per name in `names`, nullopt when not
// given) and the other arguments into `positional` (exactly `positionalCount` of them).
// False after a German message for an unknown option, a missing value, an option given
// twice or the wrong number of other arguments.
bool ReadOptions(const CliArgs& args, std::span<const std::string_view> names,
                 std::vector<std::optional<std::string_view>>& values,
                 std::vector<std::string_view>& positional, std::size_t positionalCount = 0);

// A date TT.MM.JJJJ of an option; false after a German message naming the option.
bool ReadDateOption(std::string_view option, std::string_view text, base::TDate& date);
// An account number of an option (0 ... 32767); false after a German message.
bool ReadAccountOption(std::string_view option, std::string_view text, std::int32_t& number);

}  // namespace tools
