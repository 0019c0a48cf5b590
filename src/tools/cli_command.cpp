#include "tools/cli_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/date_parser.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "store/runtime_error.h"
#include "tools/cli_add_account.h"
#include "tools/cli_backup.h"
#include "tools/cli_balances.h"
#include "tools/cli_calc.h"
#include "tools/cli_chart.h"
#include "tools/cli_categories.h"
#include "tools/cli_check.h"
#include "tools/cli_clearing.h"
#include "tools/cli_datexj_overview.h"
#include "tools/cli_export_bookings.h"
#include "tools/cli_file_commands.h"
#include "tools/cli_forecast.h"
#include "tools/cli_import_bookings.h"
#include "tools/cli_import_statement.h"
#include "tools/cli_plan.h"
#include "tools/cli_print_bookings.h"
#include "tools/cli_print_transfer_test.h"
#include "tools/cli_recipients.h"
#include "tools/cli_reorganise.h"
#include "tools/cli_restore.h"
#include "tools/cli_run_pending.h"
#include "tools/cli_snapshot.h"
#include "tools/cli_terminal.h"
#include "tools/cli_tans.h"

namespace tools {
namespace {

// The command table: one line per command, in the order of the overview.
constexpr const CliCommand* kCommands[] = {
    // clang-format off
    &kDumpCommand,
    &kWriteCommand,
    &kCalcCommand,
    &kPrintBookingsCommand,
    &kPrintTransferTestCommand,
    &kChartCommand,
    &kTerminalCommand,
    &kDatexJOverviewCommand,
    &kAddAccountCommand,
    &kImportBookingsCommand,
    &kImportStatementCommand,
    &kExportBookingsCommand,
    &kPlanCommand,
    &kRunPendingCommand,
    &kBalancesCommand,
    &kCheckCommand,
    &kAddRecipientCommand,
    &kRecipientsCommand,
    &kClearingCommand,
    &kForecastCommand,
    &kReorganiseCommand,
    &kSnapshotCommand,
    &kBackupCommand,
    &kRestoreCommand,
    &kCategoriesCommand,
    &kTansCommand,
    // clang-format on
};

// Where the overview puts its second heading: the commands from here on work on the
// bookings and accounts of a data set.
constexpr const CliCommand* kFirstDataSetCommand = &kAddAccountCommand;

constexpr std::string_view kGlobalHelp =
    "Aufruf: kassiopa-cli [--today TT.MM.JJJJ] [-C VERZEICHNIS] BEFEHL [ANGABEN]\n"
    "\n"
    "  --today TT.MM.JJJJ  das heutige Datum des Programms (wie \"-d:\" beim Programm);\n"
    "                      ohne die Angabe das Datum des Systems\n"
    "  -C VERZEICHNIS      arbeitet im Datenverzeichnis VERZEICHNIS statt im aktuellen;\n"
    "                      Dateiangaben gelten dann relativ zu VERZEICHNIS\n"
    "  --help              diese Übersicht; BEFEHL --help beschreibt einen Befehl\n"
    "\n"
    "Dateien des Datenverzeichnisses, Rechner und Auswertungen:\n";

constexpr std::string_view kDataSetHeading =
    "\n"
    "Buchungen und Konten (Datenverzeichnis mit Tabellen, KONTO.DAT und Kassiopa.grp):\n";

constexpr std::string_view kExitHelp =
    "\n"
    "Rückgabewerte: 0 erledigt, 1 eine Prüfung ist fehlgeschlagen, 2 falscher Aufruf,\n"
    "fehlerhafte Eingabe, unlesbare Daten oder ein voller Datenträger (Meldung auf der\n"
    "Fehlerausgabe; es wurde nichts verändert), 3 die Ausgabe konnte nicht geschrieben\n"
    "werden oder ein Fehler nach dem Speichern (das Gespeicherte bleibt gespeichert; die\n"
    "Meldung sagt, was). Tabellen als CSV: UTF-8, Spalten durch \";\" getrennt, eine\n"
    "Kopfzeile, Datum TT.MM.JJJJ, Beträge mit Dezimalkomma und ohne Tausenderpunkte.\n";

}  // namespace

int FinishOutput(bool stored) {
  std::cout.flush();
  if (std::cout) return kExitDone;
  CliError() << "die Ausgabe kann nicht geschrieben werden"
             << (stored ? "; die Änderungen am Datenbestand sind gespeichert.\n" : ".\n");
  return kExitOutputFailed;
}

namespace {

bool IsHelp(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace

std::span<const CliCommand* const> DataSetCommands() {
  return kCommands;
}

const CliCommand* FindDataSetCommand(std::string_view name) {
  for (const CliCommand* command : kCommands) {
    if (command->name == name) return command;
  }
  return nullptr;
}

std::ostream& CliError() {
  return std::cerr << "kassiopa-cli: ";
}

std::string WithConsequence(std::string_view text, std::string_view tail) {
  // Message box texts break their lines with "\r"; on a terminal that would write the
  // rest over the start of the line, so each run of breaks becomes one space.
  std::string out;
  for (const char c : text) {
    if (c != '\r' && c != '\n') {
      out += c;
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  if (out.empty() || out.back() != '.') return out + "; " + std::string(tail);
  std::string sentence(tail);
  if (!sentence.empty() && sentence[0] >= 'a' && sentence[0] <= 'z') sentence[0] -= 'a' - 'A';
  return out + " " + sentence + ".";
}

void PrintOverview(std::ostream& out) {
  out << kGlobalHelp;
  for (const CliCommand* command : kCommands) {
    if (command == kFirstDataSetCommand) out << kDataSetHeading;
    out << "  " << command->synopsis << '\n';
  }
  out << kExitHelp;
}

std::optional<int> TakeGlobalOptions(int argc, char** argv, std::vector<char*>& rest) {
  rest.assign(argv, argv + 1);
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (IsHelp(option)) {
      PrintOverview(std::cout);
      return kExitDone;
    }
    if (option != "--today" && option != "-C") break;
    if (i + 1 >= argc) {
      CliError() << option << " verlangt einen Wert\n";
      return kExitBadInput;
    }
    const std::string_view value = argv[++i];
    if (option == "--today") {
      base::TDate today;
      if (!ReadDateOption(option, value, today)) return kExitBadInput;
      platform::SetToday(today);
    } else if (::chdir(argv[i]) != 0) {
      CliError() << "das Datenverzeichnis \"" << value
                 << "\" kann nicht geöffnet werden: " << std::strerror(errno) << '\n';
      return kExitBadInput;
    }
  }
  rest.insert(rest.end(), argv + i, argv + argc);
  rest.push_back(nullptr);
  return std::nullopt;
}

int RunWithArgv(const CliArgs& args, int (*run)(int argc, char** argv)) {
  std::vector<std::string> copies(args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return run(static_cast<int>(copies.size()), argv.data());
}

int RunDataSetCommand(const CliCommand& command, int argc, char** argv) {
  CliArgs args(argv, argv + argc);
  for (const std::string_view arg : args) {
    if (IsHelp(arg)) {
      std::cout << "Aufruf: kassiopa-cli [--today TT.MM.JJJJ] [-C VERZEICHNIS] " << command.synopsis
                << "\n\n"
                << command.help << kExitHelp;
      return kExitDone;
    }
  }
  return RunGuarded([&] { return command.run(args); });
}

int RunGuarded(const std::function<int()>& run) {
  // A run-time error unwinds the command (its open step rolls back, the directory lock
  // and its holder file go) instead of ending the process where it stands.
  store::RuntimeErrorHandler previous = store::SetRuntimeErrorHandler(
      [](int code, const std::string& cause) { throw store::RuntimeErrorRaised(code, cause); });
  const int committedBefore = store::TDataSetTransaction::CommittedSteps();
  const int uncertainBefore = store::TDataSetTransaction::UncertainSteps();
  int code = kExitDone;
  bool raised = false;
  try {
    code = run();
  } catch (const store::RuntimeErrorRaised& error) {
    raised = true;
    const std::string full = engine::TEngine::DiskFullFile();
    CliError() << (full.empty() ? "Laufzeitfehler " + std::to_string(error.Code()) + ": " +
                                      WithConsequence(error.Cause(), "der Befehl wurde abgebrochen")
                                : "Der Datenträger ist voll (" + full + ").")
               << '\n';
    code = kExitBadInput;
  }
  store::SetRuntimeErrorHandler(std::move(previous));
  if (code != kExitBadInput) return code;
  // "Nothing changed" must be true: a step that committed before the failure, or one
  // whose commit cannot be told, changes the answer.
  if (store::TDataSetTransaction::UncertainSteps() != uncertainBefore) {
    CliError() << "ob die letzten Änderungen gespeichert sind, stellt der nächste Befehl auf "
                  "dem Datenbestand fest\n";
    return kExitOutputFailed;
  }
  if (store::TDataSetTransaction::CommittedSteps() != committedBefore) {
    CliError() << "die Änderungen bis dahin sind gespeichert\n";
    return kExitOutputFailed;
  }
  if (raised) CliError() << "es wurde nichts verändert\n";
  return code;
}

std::string StepFailure(const store::TDataSetTransaction& step, std::string_view tail) {
  return StepFailure(step.ErrorText(), step.Stored() || step.Unknown(), tail);
}

std::string StepFailure(std::string_view text, bool stored, std::string_view tail) {
  // A step that is stored (or may be) says so itself; "nothing was stored" would be false.
  if (!stored) return WithConsequence(text, tail);
  std::string out(text);
  for (char& c : out) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return out;
}

bool ReadOptions(const CliArgs& args, std::span<const std::string_view> names,
                 std::vector<std::optional<std::string_view>>& values,
                 std::vector<std::string_view>& positional, std::size_t positionalCount) {
  values.assign(names.size(), std::nullopt);
  positional.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (!arg.starts_with("--")) {
      positional.push_back(arg);
      continue;
    }
    std::size_t slot = 0;
    while (slot < names.size() && names[slot] != arg) ++slot;
    if (slot == names.size()) {
      CliError() << "unbekannte Angabe \"" << arg << "\"\n";
      return false;
    }
    if (i + 1 >= args.size()) {
      CliError() << arg << " verlangt einen Wert\n";
      return false;
    }
    if (values[slot]) {
      CliError() << arg << " ist zweimal angegeben\n";
      return false;
    }
    values[slot] = args[++i];
  }
  if (positional.size() != positionalCount) {
    if (positionalCount == 0) {
      CliError() << "unerwartete Angabe \"" << positional.front() << "\"\n";
    } else {
      CliError() << "erwartet " << positionalCount << " Dateiangabe(n), gegeben "
                 << positional.size() << '\n';
    }
    return false;
  }
  return true;
}

bool ReadDateOption(std::string_view option, std::string_view text, base::TDate& date) {
  const base::DateParse parse = base::ParseDate(text, base::DateFormat::kDayMonthYear);
  if (text.empty() || parse.error != base::DateError::kNone) {
    CliError() << option << ": \"" << text << "\" ist kein Datum der Form TT.MM.JJJJ\n";
    return false;
  }
  date = parse.date;
  return true;
}

bool ReadAccountOption(std::string_view option, std::string_view text, std::int32_t& number) {
  const std::string copy(text);
  char* end = nullptr;
  const long value = std::strtol(copy.c_str(), &end, 10);
  if (copy.empty() || *end != '\0' || value < 0 || value > 32767) {
    CliError() << option << ": \"" << text << "\" ist keine Kontonummer\n";
    return false;
  }
  number = static_cast<std::int32_t>(value);
  return true;
}

}  // namespace tools
