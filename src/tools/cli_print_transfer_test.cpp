#include "tools/cli_print_transfer_test.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "base/stream_registry.h"
#include "payments/printer_context.h"
#include "payments/transfer_form_printing.h"
#include "payments/transfer_form_settings.h"
#include "platform/clock.h"
#include "safety/safety_types.h"
#include "safety/user_file.h"
#include "tools/cli_pdf_printer.h"

namespace tools {
namespace {

int RunPrintTransferTest(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {"--pdf"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  if (!values[0]) {
    CliError() << "print-transfer-test verlangt --pdf DATEI\n";
    return kExitBadInput;
  }
  // Reads only: a missing ueb_konf.dat gives the defaults and is not written here.
  const payments::TransferFormSettingsLoad load = payments::LoadTransferFormSettings(false);
  if (load.state == payments::SettingsFileState::kDamaged) {
    CliError() << "ueb_konf.dat ist beschädigt; gedruckt wird mit den Voreinstellungen\n";
  }
  // The owner's name as sender, when the user file can be read.
  safety::RegisterSafetyTypes(base::StreamRegistry());
  safety::UserRecord user;
  std::string owner;
  if (safety::LoadUserFile("", user) == base::StreamStatus::kOk) owner = user.OwnerName;

  const std::filesystem::path file = std::string(*values[0]);
  TCliPdfPrinter printer(file);
  const payments::TransferFormData sample =
      payments::TransferFormSampleData(owner, platform::Today());
  if (!payments::PrintTransferFormTest(payments::Printer(), load.settings, sample,
                                       platform::kNoWindow)) {
    CliError() << file.string() << " kann nicht geschrieben werden\n";
    return kExitOutputFailed;
  }
  std::cout << (load.settings.Endless ? "DIN A6 Endlosformular" : "DIN A4 Einzelblatt") << " nach "
            << file.string() << " gedruckt\n";
  return FinishOutput(false);
}

}  // namespace

const CliCommand kPrintTransferTestCommand{
    "print-transfer-test", "print-transfer-test --pdf DATEI",
    "Druckt eine Probeseite des Überweisungsdrucks mit den Einstellungen aus\n"
    "ueb_konf.dat (ohne die Datei mit den Voreinstellungen) in eine PDF-Datei: jedes\n"
    "Feld mit einem Mustertext an seiner Stelle, auf dem DIN-A4-Einzelblatt die zwei\n"
    "Formulare und der Quittungsstreifen, sonst das DIN-A6-Endlosformular. Die Seite\n"
    "auf ein Formular gelegt zeigt, wie die Versätze zu ändern sind.\n"
    "\n"
    "  --pdf DATEI  die PDF-Datei\n",
    RunPrintTransferTest};

}  // namespace tools
