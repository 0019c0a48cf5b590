#include "tools/cli_clearing.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/periods.h"
#include "base/string_table.h"
#include "payments/bic_directory.h"
#include "payments/clearing_cover_sheet.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_handout.h"
#include "payments/clearing_messages.h"
#include "payments/decimal_counter.h"
#include "payments/disk_clearing.h"
#include "payments/dtaus_file.h"
#include "payments/printer_context.h"
#include "payments/sepa_credit_transfer.h"
#include "platform/clock.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "recipients/recipient_sources.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/database.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/cli_drive_responder.h"
#include "tools/cli_pdf_printer.h"

namespace tools {
namespace {

// A file of the list as the user names it: "030127.000", "CL030127.000" or "cl030127.000".
std::optional<std::string> SuffixArgument(std::string_view text) {
  std::string suffix(text);
  if (suffix.size() == 12 &&
      (suffix[0] == 'C' || suffix[0] == 'c' || suffix[0] == 'B' || suffix[0] == 'b'))
    suffix = suffix.substr(2);
  if (payments::IsClearingSuffix(suffix)) return suffix;
  CliError() << "\"" << text
             << "\" ist keine Clearing-Datei (erwartet: CLTTMMJJ.nnn oder TTMMJJ.nnn)\n";
  return std::nullopt;
}

int List() {
  const std::optional<std::vector<std::string>> names = payments::ListClearingFiles();
  if (!names) {
    CliError() << base::StringText(payments::kMsgNoClearingDir) << '\n';
    return kExitBadInput;
  }
  std::string out = "DATEI;UEBERWEISUNGEN;SUMME_DM;BEGLEITZETTEL\n";
  for (const std::string& name : *names) {
    const std::string suffix = payments::SuffixOfName(name);
    const std::optional<std::string> bytes = payments::ReadClearingFile(suffix);
    TCsvLine line;
    line.Add(name);
    std::string count, sum;
    if (bytes && bytes->size() >= payments::kDtausBlock &&
        bytes->substr(bytes->size() - payments::kDtausBlock + 4, 1) == "E") {
      const std::string e = bytes->substr(bytes->size() - payments::kDtausBlock);
      count = std::to_string(std::stoll(e.substr(10, 7)));
      sum = payments::GermanDigits(e.substr(17, 13), 2);
    }
    line.Add(count);
    line.Add(sum);
    line.Add(payments::ReadCoverSheetFile(suffix) ? "ja" : "fehlt");
    out += line.Take();
  }
  std::cout << out;
  return FinishOutput(false);
}

int Show(std::string_view file) {
  const std::optional<std::string> suffix = SuffixArgument(file);
  if (!suffix) return kExitBadInput;
  const std::optional<std::string> bytes = payments::ReadClearingFile(*suffix);
  if (!bytes) {
    CliError() << "die Clearing-Datei CL" << *suffix << " kann nicht gelesen werden\n";
    return kExitBadInput;
  }
  std::string out = "SATZ;ART;FELD;WERT\n";
  bool damaged = false;
  for (const payments::DtausField& f : payments::DecodeDtaus(*bytes)) {
    TCsvLine line;
    line.AddNumber(static_cast<std::int64_t>(f.record));
    line.Add(std::string(1, f.kind));
    line.Add(f.field);
    line.Add(f.value);
    out += line.Take();
    damaged = damaged || f.kind == '?';
  }
  std::cout << out;
  const int finished = FinishOutput(false);
  return finished != kExitDone ? finished : damaged ? kExitCheckFailed : kExitDone;
}

int Write(std::string_view file, std::string_view driveText, std::optional<std::string_view> pdf) {
  const std::optional<std::string> suffix = SuffixArgument(file);
  if (!suffix) return kExitBadInput;
  const char drive = ReadDriveOption(driveText);
  if (drive == 0) return kExitBadInput;
  const std::filesystem::path pdfPath =
      pdf ? std::filesystem::path(std::string(*pdf))
          : std::filesystem::path("Begleitzettel-CL" + *suffix + ".pdf");
  // The cover sheet goes to the PDF printer.
  TCliPdfPrinter printer(pdfPath);

  TCliResponder boxes;
  TDriveResponder responder(drive, boxes);
  platform::ScopedResponder scoped(&responder);
  payments::ClearingState().lastDrive = drive;
  const bool ok = payments::HandOutClearingFile(platform::kNoWindow, *suffix, payments::Printer());
  if (!ok) {
    CliError() << "CL" << *suffix << " wurde nicht vollständig ausgegeben\n";
    return kExitBadInput;
  }
  std::cerr << "CL" << *suffix << " ist als " << payments::kDisketteFileName << " auf Laufwerk "
            << drive << ": geschrieben, der Begleitzettel in " << pdfPath.string() << '\n';
  return kExitDone;
}

int Delete(std::string_view file) {
  const std::optional<std::string> suffix = SuffixArgument(file);
  if (!suffix) return kExitBadInput;
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  if (!payments::ReadClearingFile(*suffix) && !payments::ReadCoverSheetFile(*suffix)) {
    CliError() << "es gibt keine Clearing-Datei CL" << *suffix << '\n';
    return kExitBadInput;
  }
  if (!payments::DeleteClearingFiles(*suffix)) {
    CliError() << "CL" << *suffix << " oder BG" << *suffix << " kann nicht gelöscht werden\n";
    return kExitBadInput;
  }
  return kExitDone;
}

int Sepa(std::string_view out, std::optional<std::string_view> untilText) {
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kRead);
  if (!set) return kExitBadInput;
  base::TDate until = platform::Today();
  base::AddToDate(until, set->User().LeadDays, 0, 0);
  if (untilText && !ReadDateOption("--until", *untilText, until)) return kExitBadInput;

  struct Due {
    double bankCode, accountNo;
    std::int32_t index;
  };
  std::vector<Due> due;
  if (!set->ForEachBooking([&](const store::TBuchRecord& b) {
        if (!base::IsEmptyLong(b.FATHERINDEX) || b.IsExecuted() ||
            b.Route() != store::Execution::kDiskClearing || until < b.DATUM)
          return;
        // The receiving side of a transfer (BETRAGTYPE 2 without a recipient name) is paid
        // by its paying side.
        if (b.AmountKind() == store::AmountType::kTransfer && b.EMPFNAME.empty()) return;
        const store::Account* account = set->Accounts().At(b.KONTO);
        due.push_back(
            {account ? account->BankCode : 0.0, account ? account->AccountNo : 0.0, b.INDEX});
      }))
    return kExitBadInput;
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.bankCode != b.bankCode ? a.bankCode < b.bankCode : a.accountNo < b.accountNo;
  });
  std::vector<std::int32_t> bookings;
  for (const Due& d : due) bookings.push_back(d.index);

  recipients::ScopedRecipientSources sources({&set->Database().Adr(), nullptr, &set->Accounts()});
  store::TBookingStore& buch = set->Buch();
  buch.Acquire();
  const std::vector<payments::ClearingEntry> entries =
      payments::GatherClearingEntries(buch, set->Accounts(), set->User().OwnerName, bookings);
  buch.Release();

  std::vector<std::string> problems;
  payments::SepaMessage message;
  const base::TDate today = platform::Today();
  char stamp[40];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02uT%02d:%02d:%02d", unsigned{today.year},
                unsigned{today.month}, unsigned{today.day}, local.tm_hour, local.tm_min,
                local.tm_sec);
  message.createdAt = stamp;
  message.messageId = "KASSIOPA-" + payments::ClearingDate(today) + "-" +
                      std::to_string(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec);
  message.executionDate = today;
  message.initiator = set->User().OwnerName.empty() ? "Kassiopa" : set->User().OwnerName;
  message.blocks = payments::SepaBlocksOf(entries, &payments::InstalledBicOf, problems);
  for (const std::string& p : problems) CliError() << p << '\n';
  std::size_t count = 0;
  for (const auto& block : message.blocks) count += block.transfers.size();
  if (count == 0) {
    CliError() << "keine fälligen Überweisungen für den Datenträgeraustausch bis "
               << base::DateText(until) << "; es wurde keine Datei geschrieben\n";
    return problems.empty() ? kExitDone : kExitCheckFailed;
  }
  const std::string xml = payments::WriteSepaCreditTransfer(message);
  const std::filesystem::path path{std::string(out)};
  const std::filesystem::path temp = path.string() + "~new";
  {
    std::ofstream file(temp, std::ios::binary | std::ios::trunc);
    file << xml;
    file.flush();
    if (!file) {
      std::filesystem::remove(temp);
      CliError() << path.string() << " kann nicht geschrieben werden\n";
      return kExitBadInput;
    }
  }
  std::error_code error;
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::filesystem::remove(temp);
    CliError() << path.string() << " kann nicht geschrieben werden\n";
    return kExitBadInput;
  }
  std::cerr << count << " Überweisung(en) in " << message.blocks.size()
            << " Auftrag/Aufträgen nach " << path.string() << " geschrieben\n";
  return problems.empty() ? kExitDone : kExitCheckFailed;
}

int RunClearing(const CliArgs& args) {
  if (args.empty()) {
    CliError() << "clearing braucht list, show, write, delete oder sepa\n";
    return kExitBadInput;
  }
  const std::string_view what = args[0];
  const CliArgs rest(args.begin() + 1, args.end());
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (what == "list") {
    if (!ReadOptions(rest, {}, values, positional, 0)) return kExitBadInput;
    return List();
  }
  if (what == "show" || what == "delete") {
    if (!ReadOptions(rest, {}, values, positional, 1)) return kExitBadInput;
    return what == "show" ? Show(positional[0]) : Delete(positional[0]);
  }
  if (what == "write") {
    static constexpr std::string_view kNames[] = {"--drive", "--pdf"};
    if (!ReadOptions(rest, kNames, values, positional, 1)) return kExitBadInput;
    if (!values[0]) {
      CliError() << "clearing write braucht --drive A oder --drive B\n";
      return kExitBadInput;
    }
    return Write(positional[0], *values[0], values[1]);
  }
  if (what == "sepa") {
    static constexpr std::string_view kNames[] = {"--out", "--until"};
    if (!ReadOptions(rest, kNames, values, positional, 0)) return kExitBadInput;
    if (!values[0]) {
      CliError() << "clearing sepa braucht --out DATEI\n";
      return kExitBadInput;
    }
    return Sepa(*values[0], values[1]);
  }
  CliError() << "unbekannter Befehl clearing " << what << '\n';
  return kExitBadInput;
}

}  // namespace

const CliCommand kClearingCommand = {
    "clearing",
    "clearing list | show DATEI | write DATEI --drive A|B [--pdf DATEI] | delete DATEI | "
    "sepa --out DATEI [--until TT.MM.JJJJ]",
    "Die Clearing-Dateien des Datenträgeraustauschs (Verzeichnis clearing):\n"
    "  list                 listet die Dateien CL* (CSV: DATEI;UEBERWEISUNGEN;SUMME_DM;\n"
    "                       BEGLEITZETTEL)\n"
    "  show DATEI           zeigt die Sätze einer Datei entschlüsselt (CSV: SATZ;ART;FELD;\n"
    "                       WERT); Rückgabe 1, wenn die Datei beschädigt ist\n"
    "  write DATEI --drive A|B [--pdf DATEI]\n"
    "                       schreibt die Datei erneut als dtaus1 auf die (leere) Diskette\n"
    "                       und druckt den Begleitzettel in eine PDF-Datei (ohne --pdf:\n"
    "                       Begleitzettel-CL<DATEI>.pdf); Buchungen bleiben unverändert\n"
    "  delete DATEI         löscht CL- und BG-Datei\n"
    "  sepa --out DATEI [--until TT.MM.JJJJ]\n"
    "                       schreibt die fälligen Disketten-Überweisungen (bis heute +\n"
    "                       Vorlaufzeit oder --until) als SEPA-Überweisungsdatei\n"
    "                       (pain.001.001.09, EUR: DM-Beträge geteilt durch 1,95583 und auf\n"
    "                       den Cent gerundet); Buchungen bleiben fällig. Rückgabe 1, wenn\n"
    "                       Überweisungen ausgelassen wurden (Meldung je Buchung)\n"
    "DATEI ist CLTTMMJJ.nnn oder TTMMJJ.nnn.",
    &RunClearing,
};

}  // namespace tools
