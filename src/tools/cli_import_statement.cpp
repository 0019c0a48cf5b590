#include "tools/cli_import_statement.h"

#include <charconv>
#include <iostream>
#include <string>

#include "base/data_dir.h"
#include "ledger/bookings/context.h"
#include "platform/clock.h"
#include "statements/category_rules.h"
#include "statements/statement_session.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

constexpr std::string_view kDryRun = "--dry-run";

void PrintLines(const statements::ImportPlan& plan) {
  std::string out = "DATUM;KONTO;BETRAG;EMPFAENGER;KATEGORIE;STATUS\n";
  TCsvLine line;
  for (const statements::PlannedLine& planned : plan.Lines) {
    line.AddDate(planned.Line->Date);
    line.AddNumber(plan.Account);
    line.AddAmount(static_cast<double>(planned.Line->Cents) / 100.0);
    line.Add(planned.Line->Name);
    line.Add(planned.CategoryText);
    line.Add(statements::StatusText(planned.Status));
    out += line.Take();
  }
  std::cout << out;
}

int RunImportStatement(const CliArgs& args) {
  CliArgs rest;
  bool dryRun = false;
  for (const std::string_view arg : args) {
    if (arg == kDryRun) {
      dryRun = true;
    } else {
      rest.push_back(arg);
    }
  }
  static constexpr std::string_view kNames[] = {"--account"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(rest, kNames, values, positional, 1)) return kExitBadInput;
  std::optional<std::int32_t> account;
  if (values[0]) {
    std::int32_t number = 0;
    if (!ReadAccountOption("--account", *values[0], number)) return kExitBadInput;
    account = number;
  }
  const std::string file(positional[0]);
  std::unique_ptr<TCliDataSet> set =
      TCliDataSet::Open(dryRun ? TCliDataSet::Access::kRead : TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  const base::TDate today = platform::Today();
  std::optional<ledger::BookingContext> context =
      ledger::MakeBookingContext(set->Database(), set->Agenda(), &set->Accounts(), today);
  if (!context) return kExitBadInput;
  statements::TStatementSession session(*context, set->Accounts(), set->Database().Kat());
  if (!session.Prepare(file, *base::ResolveDataFile(statements::kCategoryRulesFile), account)) {
    CliError() << session.Error() << "; es wurde nichts eingelesen\n";
    return kExitBadInput;
  }
  const statements::ImportPlan plan = session.Plan();
  const statements::Statement& statement = session.Read();
  std::int64_t balance = 0;
  if (dryRun) {
    balance = session.PlannedBalanceCents();
  } else {
    const statements::ImportResult imported = session.Import();
    if (!imported.Stored) {
      CliError() << WithConsequence(imported.Error, "es wurde nichts eingelesen") << '\n';
      return kExitBadInput;
    }
    balance = imported.BalanceCents;
  }
  PrintLines(plan);
  std::cout.flush();
  std::cerr << "kassiopa-cli: " << plan.New
            << (dryRun ? " Buchungen würden eingelesen" : " Buchungen eingelesen") << ", "
            << plan.Duplicates << " schon vorhanden (doppelt)";
  if (plan.WithoutRule > 0) {
    std::cerr << ", davon " << plan.WithoutRule << " ohne Regel";
  }
  std::cerr << '\n';
  const std::string comparison = statements::BalanceComparison(statement, balance);
  std::cerr << "kassiopa-cli: " << comparison << '\n';
  const int finished = FinishOutput(!dryRun && plan.New > 0);
  if (finished != kExitDone) return finished;
  const bool differs = statement.ClosingCents && *statement.ClosingCents != balance;
  return differs ? kExitCheckFailed : kExitDone;
}

}  // namespace

const CliCommand kImportStatementCommand{
    "import-statement", "import-statement DATEI [--account N] [--dry-run]",
    "Liest einen Kontoauszug der Bank ein: camt.053 oder camt.052 (XML, UTF-8), MT940\n"
    "(ISO-8859-1 oder Codepage 850, mit dem strukturierten Feld 86 der deutschen Banken)\n"
    "oder QIF (Abschnitte !Type:Bank und !Type:Cash, mit Splittern). Das Format wird am\n"
    "Inhalt erkannt. Jede Zeile wird eine Buchung des Kontos, dessen IBAN oder\n"
    "Bankleitzahl und Kontonummer der Auszug nennt (--account N wählt das Konto, wenn\n"
    "der Auszug keines nennt, wie bei QIF): eine Belastung als Ausgabe an den\n"
    "Empfänger (ein neuer wird in ADR angelegt), eine Gutschrift als Einnahme, mit dem\n"
    "Verwendungszweck als Buchungstext und der Referenz der Bank als \"(Ref. ...)\".\n"
    "\n"
    "Schon eingelesene Zeilen (gleiches Datum, gleicher Betrag und gleiche Referenz,\n"
    "ohne Referenz gleicher Text) werden übersprungen: ein zweites Einlesen ändert\n"
    "nichts. Die Kategorie kommt aus den Regeln in KATREGEL.TXT (FELD;MUSTER;KATEGORIE);\n"
    "eine Zeile ohne passende Regel kommt in die oberste Kategorie.\n"
    "\n"
    "Die Konten führen DM: ein Auszug in einer anderen Währung als DEM wird abgewiesen.\n"
    "Die ganze Datei ist ein Schritt: scheitert eine Zeile, wird nichts eingelesen.\n"
    "\n"
    "Ausgabe: DATUM;KONTO;BETRAG;EMPFAENGER;KATEGORIE;STATUS je Zeile (STATUS neu,\n"
    "doppelt oder ohne Regel), auf der Fehlerausgabe die Zahlen und der Vergleich des\n"
    "Schlusssaldos mit dem Kontostand; eine Differenz wird gemeldet (Rückgabe 1), nicht\n"
    "ausgeglichen. --dry-run zeigt dasselbe, ohne etwas zu speichern.\n",
    RunImportStatement};

}  // namespace tools
