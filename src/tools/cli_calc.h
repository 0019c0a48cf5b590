#pragma once

// kassiopa-cli calc investment|credit|asset --<label> <value> ...
//
// Runs the calculate step of a calculator dialog on values given as options named after
// the dialog's labels (lower case, without umlauts or punctuation), numbers with decimal
// comma. Prints CSV: a header with the option names and one line with the values as the
// fields show them after the calculation (empty where unknown). The message the dialog
// would show goes to standard error.
//
//   investment: --anlagebetrag --zinssatz --endbetrag --anlagedauer
//   credit:     --gesamtbetrag --eigenanteil --darlehensbetrag --auszahlungsbetrag
//               --auszahlungssatz --disagio --nominalzinssatz --laufzeit --rate
//               --effektivzins
//   asset:      --aktueller-wert --wertsteigerung --wertdatum, with --today (the program's
//               current date; the system date when not given): the value grown to today
//
// The CSV is kassiopa-cli's (cli_csv.h): ";" between the columns, amounts without the
// fields' thousands points ("2724,93").
//
// Exit codes: 0 the calculation ran (with or without a message); 2 a wrong call or a
// value the field rules refuse; 3 the result cannot be written.

#include "tools/cli_command.h"

namespace tools {

extern const CliCommand kCalcCommand;

// `argc`/`argv` as main got them, argv[1] being "calc".
int RunCalc(int argc, char** argv);

}  // namespace tools
