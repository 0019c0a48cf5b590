#include "tools/cli_run_pending.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "ledger/run/pending_run.h"
#include "payments/disk_clearing_channel.h"
#include "platform/responder.h"
#include "store/data_set_transaction.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/cli_datexj_channel.h"
#include "tools/cli_drive_responder.h"
#include "tools/cli_pdf_printer.h"
#include "tools/cli_transfer_forms.h"

namespace tools {
namespace {

// KANAL of the output: the channel's name in ASCII.
std::string_view ChannelColumn(ledger::ChannelKind kind) {
  switch (kind) {
    case ledger::ChannelKind::kTransferForms:
      return "Ueberweisungsdruck";
    case ledger::ChannelKind::kDiskClearing:
      return "Disketten-Clearing";
    case ledger::ChannelKind::kDatexJ:
      return "Datex-J";
  }
  return "";
}

struct Posting {
  base::TDate date;
  std::int32_t index = 0;
  std::int32_t account = 0;
  double amount = 0.0;
  std::string text;
};

// --execute: "Ausführen" for every due payment. The transfer forms go to the PDF printer
// (--pdf); one line per booking a channel carried out.
int ExecutePending(TCliDataSet& set, const base::TDate& until, std::optional<std::string_view> pdf,
                   char drive, std::optional<std::string_view> datexjLine) {
  std::optional<TCliPdfPrinter> printer;
  if (pdf) printer.emplace(std::filesystem::path(std::string(*pdf)));
  TCliTransferForms forms(set);
  // The diskette clearing needs a diskette: with --drive its channel writes the DTAUS
  // file of the first sender account there (the cover sheet to the PDF printer); without
  // it, or for further sender accounts, the payments stay due.
  std::optional<TDriveResponder> driveResponder;
  std::optional<platform::ScopedResponder> driveScope;
  payments::TDiskClearingChannel clearing([&set]() -> std::optional<payments::DiskClearingSources> {
    return payments::DiskClearingSources{&set.Buch(), &set.Accounts(), set.User().OwnerName};
  });
  std::optional<ledger::ScopedPaymentChannel> clearingInstalled;
  if (drive != 0) {
    driveResponder.emplace(drive, platform::CurrentResponder());
    driveScope.emplace(&*driveResponder);
    clearingInstalled.emplace(ledger::ChannelKind::kDiskClearing, &clearing);
  }
  // --datexj LINE: the Datex-J transfers over a connection without a window.
  std::unique_ptr<datexj::TDatexJTransferChannel> datexjChannel;
  std::optional<ledger::ScopedPaymentChannel> datexjInstalled;
  if (datexjLine) {
    datexjChannel = MakeCliDatexJChannel(set, *datexjLine);
    datexjInstalled.emplace(ledger::ChannelKind::kDatexJ, datexjChannel.get());
  }

  ledger::PendingRunParams params =
      ledger::FrameRunParams(platform::kNoWindow, set.User().LeadDays);
  if (!base::IsEmpty(until)) params.endDate = until;
  ledger::PendingRunData data{set.Buch(), set.Database().Kat(), set.Database().Frist(),
                              set.Agenda(), set.Accounts()};
  const ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
  if (!result.stored && result.carried.empty()) {
    CliError() << result.failure << '\n';
    return kExitBadInput;
  }

  std::map<std::int32_t, store::TBuchRecord> carried;
  for (const auto& c : result.carried) carried[c.index];
  if (!set.ForEachBooking([&](const store::TBuchRecord& b) {
        if (auto it = carried.find(b.INDEX); it != carried.end()) it->second = b;
      })) {
    return kExitBadInput;
  }
  std::string out = "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n";
  TCsvLine line;
  for (const auto& c : result.carried) {
    const store::TBuchRecord& b = carried[c.index];
    line.AddDate(b.DATUM);
    line.AddNumber(b.KONTO);
    line.AddAmount(b.BETRAG);
    line.Add(ChannelColumn(c.channel));
    line.Add(b.EMPFNAME);
    out += line.Take();
  }
  std::cout << out;
  std::cout.flush();

  const std::size_t chosen =
      result.printList.size() + result.clearingList.size() + result.datexJList.size();
  const std::size_t due = chosen - result.carried.size();
  std::cerr << "Fällige Zahlungen bis " << base::DateText(params.endDate) << ": "
            << result.carried.size() << " ausgeführt, " << due << " bleiben fällig; "
            << result.executeList.size() << " Buchungen ohne Ausführungsweg ausgeführt\n";
  if (!result.stored) {
    CliError() << result.failure << '\n';
    return FinishOutput(false) == kExitDone ? kExitCheckFailed : kExitOutputFailed;
  }
  const int finished = FinishOutput(true);
  if (finished != kExitDone) return finished;
  return due == 0 ? kExitDone : kExitCheckFailed;
}

int RunRunPending(const CliArgs& given) {
  // --execute is a flag; the other options take a value.
  CliArgs args;
  bool execute = false;
  for (const std::string_view arg : given) {
    if (arg == "--execute") {
      execute = true;
    } else {
      args.push_back(arg);
    }
  }
  static constexpr std::string_view kNames[] = {"--until", "--pdf", "--drive", "--datexj"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  base::TDate until = base::EmptyDate;
  if (values[0] && !ReadDateOption("--until", *values[0], until)) return kExitBadInput;
  if ((values[1] || values[2] || values[3]) && !execute) {
    CliError() << (values[1]   ? "--pdf"
                   : values[2] ? "--drive"
                               : "--datexj")
               << " gilt nur mit --execute\n";
    return kExitBadInput;
  }
  char drive = 0;
  if (values[2] && (drive = ReadDriveOption(*values[2])) == 0) return kExitBadInput;

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  if (execute) return ExecutePending(*set, until, values[1], drive, values[3]);

  // What stands before the run: the highest INDEX and the top-level bookings not yet
  // executed. Afterwards every top-level booking above that INDEX was created by the
  // run, and every one of the pending set that is now executed was executed by it.
  std::int32_t highest = 0;
  std::set<std::int32_t> pending;
  if (!set->ForEachBooking([&](const store::TBuchRecord& b) {
        highest = std::max(highest, b.INDEX);
        if (base::IsEmptyLong(b.FATHERINDEX) && !b.IsExecuted()) pending.insert(b.INDEX);
      })) {
    return kExitBadInput;
  }

  ledger::PendingRunParams params =
      ledger::FrameRunParams(platform::kNoWindow, set->User().LeadDays);
  if (!base::IsEmpty(until)) params.endDate = until;
  ledger::PendingRunData data{set->Buch(), set->Database().Kat(), set->Database().Frist(),
                              set->Agenda(), set->Accounts()};
  ledger::PendingRunResult result;
  {
    // The whole command is one step: the run's own steps (the run, then the manual
    // bookings due by today) join it, so a failure anywhere leaves the data set as
    // before the command and never half run.
    store::TDataSetTransaction step(set->Database().Session());
    result = ledger::RunPendingBookings(data, params);
    if (!result.stored || !step.Commit()) {
      CliError() << StepFailure(result.stored ? step.ErrorText() : result.failure,
                                step.Stored() || step.Unknown(), "es wurde nichts verändert")
                 << '\n';
      return kExitBadInput;
    }
  }

  std::vector<Posting> postings;
  int created = 0;
  int executed = 0;
  int stillDue = 0;
  if (!set->ForEachBooking([&](const store::TBuchRecord& b) {
        if (!base::IsEmptyLong(b.FATHERINDEX)) return;
        const bool isNew = b.INDEX > highest;
        const bool wasPending = pending.contains(b.INDEX);
        if (!b.IsExecuted()) stillDue += isNew || wasPending ? 1 : 0;
        if (!isNew && !(wasPending && b.IsExecuted())) return;
        (isNew ? created : executed) += 1;
        postings.push_back({b.DATUM, b.INDEX, b.KONTO, b.BETRAG, b.BUCHTEXT});
      })) {
    return kExitBadInput;
  }
  std::stable_sort(postings.begin(), postings.end(), [](const Posting& a, const Posting& b) {
    return a.date != b.date ? a.date < b.date : a.index < b.index;
  });
  std::string out = "DATUM;KONTO;BETRAG;BUCHTEXT\n";
  TCsvLine line;
  for (const Posting& p : postings) {
    line.AddDate(p.date);
    line.AddNumber(p.account);
    line.AddAmount(p.amount);
    line.Add(p.text);
    out += line.Take();
  }
  std::cout << out;
  std::cout.flush();
  std::cerr << "Fällige Buchungen bis " << base::DateText(params.endDate) << ": " << created
            << " erstellt, davon " << result.postings << " Zins- und Gebührenbuchungen; "
            << executed << " ausgeführt; " << stillDue << " bleiben fällig\n";
  return FinishOutput(true);
}

}  // namespace

const CliCommand kRunPendingCommand{
    "run-pending",
    "run-pending [--until TT.MM.JJJJ] [--execute [--pdf DATEI] [--drive A|B] [--datexj LEITUNG]]",
    "Führt den Lauf der fälligen Buchungen aus wie das Programm (Befehl \"Fällige\n"
    "Buchungen\"): Wiederholungen der Daueraufträge, fällige Buchungen, Zinsen und\n"
    "Gebühren bis zum heutigen Datum plus der Vorlaufzeit der Einstellungen. Ohne\n"
    "--execute wird die Liste \"Fällige Zahlungen\" mit \"Schließen\" beantwortet:\n"
    "Zahlungen über Datex-J, Diskette oder Formular bleiben fällig; Buchungen ohne\n"
    "Ausführungsweg mit einem Datum bis heute werden ausgeführt (auch mit --execute).\n"
    "\n"
    "  --until TT.MM.JJJJ  der letzte Tag des Laufs statt heute plus Vorlaufzeit\n"
    "  --execute           beantwortet \"Fällige Zahlungen\" mit \"Alle wählen\" und\n"
    "                      \"Ausführen\": jede Zahlung geht an den Ausführungsweg ihrer\n"
    "                      Buchung; Überweisungsformulare werden mit den Einstellungen\n"
    "                      aus ueb_konf.dat gedruckt. Ohne --datexj bleiben die\n"
    "                      Datex-J-Zahlungen fällig.\n"
    "  --pdf DATEI         mit --execute: die Formulare in diese PDF-Datei, ein\n"
    "                      Begleitzettel danach in DATEI-2.pdf (ohne die Angabe gibt es\n"
    "                      keinen Drucker, die Zahlungen bleiben fällig)\n"
    "  --drive A|B         mit --execute: die Diskette des Disketten-Clearings (das leere\n"
    "                      Verzeichnis, dem win.ini [Drives] das Laufwerk zuordnet); die\n"
    "                      Datei des ersten Auftraggeberkontos wird dorthin geschrieben,\n"
    "                      weitere bleiben fällig. Ohne die Angabe bleiben sie alle fällig.\n"
    "  --datexj LEITUNG    mit --execute: die Datex-J-Überweisungen ohne Fenster über die\n"
    "                      Leitung tcp:RECHNER:PORT (oder ein serielles Gerät; \"profil\":\n"
    "                      die Leitung des Profils [Datex-J] COM<n> der Schnittstelle der\n"
    "                      Datex-J-Einstellungen) mit Modem und Anmeldung der Einstellungen;\n"
    "                      jede Buchung wird mit dem gelernten Dialog ihrer Bank und einer\n"
    "                      TAN ihres Kontos überwiesen und nur bei Erfolg ausgeführt.\n"
    "\n"
    "Spalten (CSV, eine Zeile je erstellte oder ausgeführte Buchung):\n"
    "  DATUM     das Buchungsdatum\n"
    "  KONTO     die Nummer des Kontos\n"
    "  BETRAG    der Betrag\n"
    "  BUCHTEXT  der Buchungstext\n"
    "Mit --execute stattdessen eine Zeile je über ihren Ausführungsweg ausgeführte\n"
    "Zahlung (wie viele ohne Ausführungsweg ausgeführt wurden, steht auf der\n"
    "Fehlerausgabe):\n"
    "  DATUM       das Buchungsdatum\n"
    "  KONTO       die Nummer des Kontos\n"
    "  BETRAG      der Betrag\n"
    "  KANAL       Ueberweisungsdruck, Disketten-Clearing oder Datex-J\n"
    "  EMPFAENGER  der Empfänger der Buchung\n"
    "Rückgabewert 1, wenn gewählte Zahlungen fällig geblieben sind.\n"
    "Auf der Fehlerausgabe steht eine Zeile mit der Zusammenfassung.\n",
    RunRunPending};

}  // namespace tools
