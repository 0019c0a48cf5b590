#include "tools/cli_run_pending.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <vector>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "ledger/run/pending_run.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

struct Posting {
  base::TDate date;
  std::int32_t index = 0;
  std::int32_t account = 0;
  double amount = 0.0;
  std::string text;
};

int RunRunPending(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {"--until"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  base::TDate until = base::EmptyDate;
  if (values[0] && !ReadDateOption("--until", *values[0], until)) return kExitBadInput;

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;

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
  const ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
  if (!result.stored) {
    CliError() << result.failure << '\n';
    return kExitBadInput;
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
    "run-pending", "run-pending [--until TT.MM.JJJJ]",
    "Führt den Lauf der fälligen Buchungen aus wie das Programm (Befehl \"Fällige\n"
    "Buchungen\"): Wiederholungen der Daueraufträge, fällige Buchungen, Zinsen und\n"
    "Gebühren bis zum heutigen Datum plus der Vorlaufzeit der Einstellungen. Die Liste\n"
    "\"Fällige Zahlungen\" wird mit \"Schließen\" beantwortet: Zahlungen über Datex-J,\n"
    "Diskette oder Formular bleiben fällig; Buchungen ohne Ausführungsweg mit einem\n"
    "Datum bis heute werden ausgeführt.\n"
    "\n"
    "  --until TT.MM.JJJJ  der letzte Tag des Laufs statt heute plus Vorlaufzeit\n"
    "\n"
    "Spalten (CSV, eine Zeile je erstellte oder ausgeführte Buchung):\n"
    "  DATUM     das Buchungsdatum\n"
    "  KONTO     die Nummer des Kontos\n"
    "  BETRAG    der Betrag\n"
    "  BUCHTEXT  der Buchungstext\n"
    "Auf der Fehlerausgabe steht eine Zeile mit der Zusammenfassung.\n",
    RunRunPending};

}  // namespace tools
