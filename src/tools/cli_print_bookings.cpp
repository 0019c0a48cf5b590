#include "tools/cli_print_bookings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_parser.h"
#include "base/date_text.h"
#include "base/stream_registry.h"
#include "ledger/printing/print_bookings.h"
#include "payments/printer_context.h"
#include "platform/clock.h"
#include "safety/login.h"
#include "safety/safety_types.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "store/account_collection.h"
#include "store/database.h"
#include "tools/cli_command.h"
#include "tools/cli_drawing.h"
#include "tools/cli_gui_application.h"

namespace tools {
namespace {

constexpr int kExitUsage = kExitBadInput;
constexpr int kExitUnreadable = kExitBadInput;
constexpr int kExitUnwritable = kExitOutputFailed;

int Usage() {
  std::cerr << "Aufruf: kassiopa-cli print-bookings [--account N ...] [--from TT.MM.JJJJ]\n"
               "                                 [--to TT.MM.JJJJ] [--password-file DATEI]\n"
               "                                 --pdf DATEI\n"
               "Ohne --account werden alle Konten der Kontenliste gedruckt; ohne --from und\n"
               "--to gilt das heutige Datum. Geheimkonten nur mit --password-file.\n";
  return kExitUsage;
}

struct Options {
  std::vector<std::int32_t> accounts;
  base::TDate from = platform::Today();
  base::TDate to = platform::Today();
  std::filesystem::path pdf;
  std::optional<std::filesystem::path> passwordFile;
};

std::optional<Options> ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 0; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    const std::string_view value = argv[++i];
    if (option == "--account") {
      std::int32_t number = 0;
      if (!ReadAccountOption(option, value, number)) return std::nullopt;
      options.accounts.push_back(number);
    } else if (option == "--from") {
      if (!ReadDateOption(option, value, options.from)) return std::nullopt;
    } else if (option == "--to") {
      if (!ReadDateOption(option, value, options.to)) return std::nullopt;
    } else if (option == "--pdf") {
      options.pdf = std::string(value);
    } else if (option == "--password-file") {
      options.passwordFile = std::filesystem::path(std::string(value));
    } else {
      std::cerr << "kassiopa-cli: unbekannte Angabe \"" << option << "\"\n";
      return std::nullopt;
    }
  }
  if (options.pdf.empty()) return std::nullopt;
  return options;
}

// The first line of the password file, without its line end.
std::optional<std::string> ReadPassword(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::string AccountName(const safety::UserRecord& user, std::int32_t number) {
  for (const safety::AccountListEntry& entry : user.UsedAccounts()) {
    if (entry.Number == number) return entry.Name;
  }
  return "Nr. " + std::to_string(number);
}

}  // namespace

int RunPrintBookings(int argc, char** argv) {
  std::optional<Options> options = ParseOptions(argc, argv);
  if (!options) return Usage();

  const CliGuiApplication application;

  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  store::RegisterAccountTypes(registry);
  safety::UserRecord& user = safety::CurrentUserRecord();
  if (safety::LoadUserFile("", user) != base::StreamStatus::kOk) {
    std::cerr << "kassiopa-cli: die Benutzerdatei Kassiopa.grp kann nicht gelesen werden\n";
    return kExitUnreadable;
  }
  store::AccountCollection accounts;
  if (!accounts.LoadAccounts()) {
    std::cerr << "kassiopa-cli: KONTO.DAT kann nicht gelesen werden\n";
    return kExitUnreadable;
  }
  store::TStartupReport report;
  // A reader: it takes no lock, so it runs while the program has the data set open.
  store::TDatabaseOptions readOnly;
  readOnly.dataSet = false;
  std::unique_ptr<store::TDatabase> database = store::TDatabase::Start(readOnly, &report);
  if (!database) {
    std::cerr << "kassiopa-cli: die Tabellen können nicht geöffnet werden: " << report.detail
              << "\n";
    return kExitUnreadable;
  }

  const std::filesystem::path pdf = options->pdf;
  const std::unique_ptr<payments::TPrinterSystem> printers =
      CliDrawing().MakePdfPrinters([pdf](const std::filesystem::path&) { return pdf; });
  payments::TPrinterSystem* previous = payments::SetPrinterSystem(printers.get());
  payments::Printer().ChoosePrinter(CliDrawing().PdfPrinter());

  ledger::StatementSources sources{&database->Buch(), &user, &accounts, &payments::Printer()};
  ledger::StatementChoice choice;
  choice.from = options->from;
  choice.to = options->to;
  if (options->accounts.empty()) {
    for (const safety::AccountListEntry& entry : user.UsedAccounts()) {
      choice.accounts.push_back(entry.Number);
    }
  } else {
    choice.accounts = options->accounts;
  }
  // An account that is not there is a wrong call, not an empty statement.
  for (const std::int32_t number : choice.accounts) {
    const store::Account* account = accounts.At(number);
    accounts.TakeError();
    if (account == nullptr || account->IsDeleted()) {
      std::cerr << "kassiopa-cli: es gibt kein Konto " << number << "; es wurde nichts gedruckt\n";
      payments::SetPrinterSystem(previous);
      return kExitUnreadable;
    }
  }
  std::optional<std::string> password;
  if (options->passwordFile) {
    password = ReadPassword(*options->passwordFile);
    if (!password) {
      std::cerr << "kassiopa-cli: die Paßwortdatei kann nicht gelesen werden\n";
      payments::SetPrinterSystem(previous);
      return kExitUnreadable;
    }
  }
  choice.accounts = ledger::PassSecretChecks(sources, choice.accounts, [&](std::int32_t number) {
    const store::Account* account = accounts.At(number);
    accounts.TakeError();
    const bool passed = password && account != nullptr &&
                        safety::AccountPasswordMatches(account->Password, *password);
    if (!passed) {
      std::cerr << "kassiopa-cli: das Geheimkonto " << AccountName(user, number)
                << (password ? " wird ohne das richtige Paßwort nicht gedruckt\n"
                             : " wird ohne --password-file nicht gedruckt\n");
    }
    return passed;
  });

  const ledger::StatementResult result =
      ledger::PrintStatement(sources, choice, platform::kNoWindow);
  payments::SetPrinterSystem(previous);
  switch (result) {
    case ledger::StatementResult::kPrinted:
      return 0;
    case ledger::StatementResult::kNothingToPrint:
      std::cerr << "kassiopa-cli: keine Buchungen vom " << base::DateText(choice.from) << " bis "
                << base::DateText(choice.to) << "; es wurde nichts gedruckt\n";
      return 0;
    case ledger::StatementResult::kNoPrinter:
    case ledger::StatementResult::kNotStarted:
    case ledger::StatementResult::kCancelled:
    case ledger::StatementResult::kFailed:
      break;
  }
  std::cerr << "kassiopa-cli: " << pdf.string() << " kann nicht geschrieben werden\n";
  return kExitUnwritable;
}

const CliCommand kPrintBookingsCommand{
    "print-bookings", "print-bookings [--account N ...] [--from D] [--to D] --pdf DATEI",
    "Druckt den Kontoauszug der gewählten Konten und Tage in die PDF-Datei DATEI, wie\n"
    "\"Buchungen drucken...\" des Programms. Ohne --account alle Konten der Kontenliste;\n"
    "ohne --from und --to das heutige Datum (TT.MM.JJJJ). Geheimkonten nur mit\n"
    "--password-file DATEI (das Kennwort in der ersten Zeile).\n",
    [](const CliArgs& args) { return RunWithArgv(args, RunPrintBookings); }};

}  // namespace tools
