#include <string>
#include <vector>

#include "tools/cli_calc.h"

namespace tools {

namespace {

int Calc(const CliArgs& args) {
  // RunCalc reads the call as main got it: argv[1] "calc", argv[2] the calculator.
  CliArgs call{"kassiopa-cli", "calc"};
  call.insert(call.end(), args.begin(), args.end());
  return RunWithArgv(call, RunCalc);
}

}  // namespace

const CliCommand kCalcCommand{
    "calc", "calc investment|credit|asset --FELD WERT ...",
    "Rechnet wie \"Rechnen\" der Rechner der Finanzplanung und gibt die Felder danach als\n"
    "CSV aus: eine Kopfzeile mit den Feldnamen, eine Zeile mit den Werten (leer, wo\n"
    "unbekannt). Zahlen mit Dezimalkomma; die Meldung des Rechners auf der Fehlerausgabe.\n"
    "  investment: --anlagebetrag --zinssatz --endbetrag --anlagedauer\n"
    "  credit:     --gesamtbetrag --eigenanteil --darlehensbetrag\n"
    "              --auszahlungsbetrag --auszahlungssatz --disagio\n"
    "              --nominalzinssatz --laufzeit --rate --effektivzins\n"
    "  asset:      --aktueller-wert --wertsteigerung --wertdatum [--today TT.MM.JJJJ]\n"
    "              (der Wert zum heutigen Tag fortgeschrieben)\n",
    Calc};

}  // namespace tools
