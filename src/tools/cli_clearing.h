#pragma once

#include "tools/cli_command.h"

namespace tools {

// clearing list | show DATEI | write DATEI --drive A|B [--pdf DATEI] | delete DATEI |
// sepa --out DATEI [--until TT.MM.JJJJ]: the file list of the diskette clearing (the dialog
// "Clearingdatei(en) bearbeiten") and the SEPA file of the due diskette payments, on the
// same code as the program (src/payments/).
extern const CliCommand kClearingCommand;

}  // namespace tools
