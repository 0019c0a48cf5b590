#include "tools/cli_forecast.h"

#include <iostream>
#include <vector>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_parser.h"
#include "base/number_text.h"
#include "planning/forecast_report.h"
#include "planning/simulation.h"
#include "platform/clock.h"
#include "tools/cli_csv.h"
#include "tools/cli_data_set.h"
#include "tools/cli_simulation_view.h"

namespace tools {
namespace {

int RunForecast(const CliArgs& args) {
  static constexpr std::string_view kNames[] = {"--until", "--balance", "--account"};
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, kNames, values, positional)) return kExitBadInput;
  if (values[0].has_value() == values[1].has_value()) {
    CliError() << "genau eine der Angaben --until und --balance ist nötig\n";
    return kExitBadInput;
  }
  planning::SimulationParams params;
  if (values[0] && !ReadDateOption("--until", *values[0], params.targetDate)) return kExitBadInput;
  if (values[1]) {
    const base::NumberParse amount = base::ParseNumber(*values[1], 2);
    if (amount.error != base::NumberError::kNone || values[1]->empty()) {
      CliError() << "--balance: \"" << *values[1]
                 << "\" ist kein Betrag (Beispiel: 10.000,00 oder -250,5)\n";
      return kExitBadInput;
    }
    params.targetAmount = amount.value;
  }
  if (values[2] && !ReadAccountOption("--account", *values[2], params.account)) {
    return kExitBadInput;
  }
  const base::TDate today = platform::Today();
  if (!base::IsEmpty(params.targetDate) && params.targetDate < today) {
    CliError() << "--until: der " << base::DateText(params.targetDate)
               << " liegt vor dem heutigen Tag (" << base::DateText(today) << ")\n";
    return kExitBadInput;
  }

  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  std::vector<std::int32_t> accounts;
  for (const safety::AccountListEntry& entry : set->User().UsedAccounts()) {
    if (base::IsEmptyLong(params.account) || entry.Number == params.account) {
      accounts.push_back(entry.Number);
    }
  }
  if (accounts.empty()) {
    CliError() << "Konto " << params.account << " steht nicht in der Kontenliste\n";
    return kExitBadInput;
  }

  TCliSimulationView view(*set, params);
  planning::TSimulation simulation(set->Database(), set->Accounts(), set->Agenda(), view);
  simulation.SetWindowsHoldTables(false);
  if (simulation.StartSimulation() != 1) {
    CliError() << "die Prognose wurde nicht erstellt; der Datenbestand ist unverändert\n";
    return kExitBadInput;
  }
  if (simulation.RunForecast() != 1) {
    simulation.EndSimulation();
    CliError() << "die Prognose wurde nicht erstellt; der Datenbestand ist unverändert\n";
    return kExitBadInput;
  }
  const planning::ForecastReport report = planning::MakeForecastReport(
      set->Database(), accounts, today, params.targetDate, params.targetAmount);
  const ledger::PendingRunResult forecast = simulation.LastForecast();
  // Puts the data set back; a failure ends the program with a run-time error.
  simulation.EndSimulation();
  if (!forecast.stored) {
    CliError() << forecast.failure << "; der Datenbestand ist unverändert\n";
    return kExitBadInput;
  }
  if (!report.readable) {
    CliError() << "die Tabelle BUCH kann nicht gelesen werden; der Datenbestand ist unverändert\n";
    return kExitBadInput;
  }

  std::string out = "DATUM;KONTO;SALDO\n";
  TCsvLine line;
  for (const planning::BalanceLine& l : report.lines) {
    line.AddDate(l.date);
    line.AddNumber(l.account);
    line.AddAmount(l.balance);
    out += line.Take();
  }
  std::cout << out;
  std::cout.flush();
  if (!report.reached) {
    std::cerr << "Der Betrag von " << base::FormatNumber(params.targetAmount, 2)
              << " DM wird bis zum 01.01.3000 nicht erreicht.\n";
  }
  const int finished = FinishOutput(false);
  if (finished != kExitDone) return finished;
  return report.reached ? kExitDone : kExitCheckFailed;
}

}  // namespace

const CliCommand kForecastCommand{
    "forecast", "forecast (--until TT.MM.JJJJ | --balance BETRAG) [--account N]",
    "Erstellt eine Prognose wie das Planspiel des Programms: der Datenbestand wird\n"
    "kopiert, die Daueraufträge, Zinsen und Gebühren werden bis zum Stichtag (oder bis\n"
    "der Kontostand den Betrag erreicht) gebucht, die Kontostände ausgegeben, und der\n"
    "Datenbestand wird wieder hergestellt: danach ist er unverändert.\n"
    "\n"
    "  --until TT.MM.JJJJ  der Stichtag der Prognose\n"
    "  --balance BETRAG    der Kontostand, dessen Tag gesucht wird (bis zum 01.01.3000)\n"
    "  --account N         nur das Konto N; ohne die Angabe alle Konten der Kontenliste\n"
    "\n"
    "Spalten (CSV, eine Zeile je Konto an jedem Jahresende und am Ende der Prognose):\n"
    "  DATUM  der Tag\n"
    "  KONTO  die Nummer des Kontos\n"
    "  SALDO  der Kontostand am Ende des Tages\n"
    "Wird der Betrag nicht erreicht, steht das auf der Fehlerausgabe (Rückgabewert 1).\n",
    RunForecast};

}  // namespace tools
