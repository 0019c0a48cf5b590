#include "tools/cli_reorganise.h"

#include <iostream>

#include "planning/reorganisation.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

int RunReorganise(const CliArgs& args) {
  std::vector<std::optional<std::string_view>> values;
  std::vector<std::string_view> positional;
  if (!ReadOptions(args, {}, values, positional)) return kExitBadInput;
  std::unique_ptr<TCliDataSet> set = TCliDataSet::Open(TCliDataSet::Access::kWrite);
  if (!set) return kExitBadInput;
  const planning::ReorganisationResult result = planning::Reorganise(set->Database());
  if (!result.stored) {
    CliError() << result.failure << '\n';
    return kExitBadInput;
  }
  std::cout << "Reorganisation: " << result.bookings << " Buchungen, " << result.rewritten
            << " neu berechnet\n";
  std::cout.flush();
  return FinishOutput(true);
}

}  // namespace

const CliCommand kReorganiseCommand{
    "reorganise", "reorganise",
    "Reorganisiert die Datenbank wie der Befehl \"Reorganisation der Datenbank\": die\n"
    "laufenden Kontostände aller Buchungen werden von Anfang an neu berechnet, je Konto\n"
    "ab 0, in der Folge Konto, Hauptbuchung, ausgeführt, Datum. Ausgegeben wird, wie viele\n"
    "Buchungen durchlaufen und wie viele neu geschrieben wurden.\n",
    RunReorganise};

}  // namespace tools
