#pragma once

// kassiopa-cli print-bookings: the statement of chosen accounts and a date range to the
// PDF printer, through the same code as the dialog "BuchDruck_Dlg".

#include "tools/cli_command.h"

namespace tools {

extern const CliCommand kPrintBookingsCommand;

// `args` are the arguments after "print-bookings". Exit codes: 0 printed (or nothing to
// print, which is said on standard error and writes no file); 2 a wrong call or a data
// set cannot be read; 3 the PDF cannot be written.
int RunPrintBookings(int argc, char** argv);

}  // namespace tools
