#pragma once

// kassiopa-cli chart share|compare|course: an evaluation of the chart dialogs run from
// the command line on the data set of the current directory, through the same checks and
// aggregation as the dialogs and the same picture as the chart windows.
//
//   chart share   --category INDEX [--income | --expenses] [--from D] [--to D] OUTPUT...
//   chart compare --category INDEX ... (up to 10) [--columns | --bars] [--from D] [--to D]
//   OUTPUT... chart course  (--category INDEX | --account NUMBER) ... (up to 5) [--from D] [--to D]
//   OUTPUT...
//
// OUTPUT is one or more of --values (the items, "label<TAB>value" with a decimal comma,
// one a line, in the chart's order), --pdf FILE (the chart printed through the printer
// context to a PDF file) and --png FILE (the picture at the window's initial size).
// Dates are TT.MM.JJJJ; they default to 1 January and 31 December of this year.
//
// Exit codes: 0 done; 2 a wrong call or an input the dialog refuses (its message on
// standard error) or a data set that cannot be read; 3 an output file cannot be written.

#include "tools/cli_command.h"

namespace tools {

extern const CliCommand kChartCommand;

// `args` are the arguments after "chart".
int RunChart(int argc, char** argv);

}  // namespace tools
