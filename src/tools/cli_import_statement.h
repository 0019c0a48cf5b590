#pragma once

#include "tools/cli_command.h"

namespace tools {

// import-statement DATEI [--account N] [--dry-run]: a bank statement (camt.053/052,
// MT940, QIF) into the bookings of its account, lines imported before skipped, the
// categories from KATREGEL.TXT; one data-set step for the file (statements/
// statement_import.h). Prints the lines as CSV and compares the closing balance.
extern const CliCommand kImportStatementCommand;

}  // namespace tools
