#include "tools/cli_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "base/date_parser.h"
#include "platform/clock.h"
#include "tools/cli_add_account.h"
#include "tools/cli_balances.h"
#include "tools/cli_check.h"
#include "tools/cli_clearing.h"
#include "tools/cli_export_bookings.h"
#include "tools/cli_forecast.h"
#include "tools/cli_import_bookings.h"
#include "tools/cli_import_statement.h"
#include "tools/cli_plan.h"
#include "tools/cli_print_transfer_test.h"
#include "tools/cli_recipients.h"
#include "tools/cli_reorganise.h"
#include "tools/cli_run_pending.h"
#include "tools/cli_snapshot.h"

namespace tools {
namespace {

constexpr const CliCommand* kCommands[] = {
    &kAddAccountCommand, &kImportBookingsCommand,    &kExportBookingsCommand, &kPlanCommand,
    &kRunPendingCommand, &kBalancesCommand,          &kCheckCommand,          &kAddRecipientCommand,
    &kRecipientsCommand, &kPrintTransferTestCommand, &kClearingCommand,       &kForecastCommand,
    &kReorganiseCommand, &kSnapshotCommand,
    &kImportStatementCommand,
};

constexpr std::string_view kGlobalHelp =
    "Aufruf: kassiopa-cli [--today TT.MM.JJJJ] [-C VERZEICHNIS] BEFEHL [ANGABEN]\n"
    "\n"
    "  --today TT.MM.JJJJ  das heutige Datum des Programms (wie \"-d:\" beim Programm);\n"
    "                      ohne die Angabe das Datum des Systems\n"
    "  -C VERZEICHNIS      arbeitet im Datenverzeichnis VERZEICHNIS statt im aktuellen;\n"
    "                      Dateiangaben gelten dann relativ zu VERZEICHNIS\n"
    "  --help              diese Übersicht; BEFEHL --help beschreibt einen Befehl\n"
    "\n"
    "Dateien des Datenverzeichnisses:\n"
    "  dump DATEI          gibt DATEI als JSON aus (leere Werte als null)\n"
    "  write DATEI < JSON  schreibt DATEI aus dem JSON der Standardeingabe\n"
    "  calc investment|credit|asset --FELD WERT ...\n"
    "                      rechnet wie die Rechner der Finanzplanung\n"
    "  print-bookings ... --pdf DATEI\n"
    "                      druckt einen Kontoauszug in eine PDF-Datei\n"
    "  chart share|compare|course ...\n"
    "                      rechnet eine grafische Auswertung (Werte, PDF, PNG)\n"
    "\n"
    "Buchungen und Konten (Datenverzeichnis mit Tabellen, KONTO.DAT und Kassiopa.grp):\n";

constexpr std::string_view kExitHelp =
    "\n"
    "Rückgabewerte: 0 erledigt, 1 eine Prüfung ist fehlgeschlagen, 2 falscher Aufruf,\n"
    "fehlerhafte Eingabe oder unlesbare Daten (Meldung auf der Fehlerausgabe; es wurde\n"
    "nichts verändert), 3 die Ausgabe konnte nicht geschrieben werden (das Gespeicherte\n"
    "bleibt gespeichert). Tabellen als CSV: UTF-8, Spalten durch \";\" getrennt, eine\n"
    "Kopfzeile, Datum TT.MM.JJJJ, Beträge mit Dezimalkomma und zwei Nachkommastellen.\n";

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
  for (const CliCommand* command : kCommands) out << "  " << command->synopsis << '\n';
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
  return command.run(args);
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
