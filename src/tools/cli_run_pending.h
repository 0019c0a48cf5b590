#pragma once

#include "tools/cli_command.h"

namespace tools {

// run-pending [--until TT.MM.JJJJ]: the pending-bookings run of the frame up to Today +
// LeadDays (or the given date), with "Fällige Zahlungen" answered "Schließen": payments
// of a channel stay due, manual ones dated today or earlier are executed. Prints the
// bookings it created or executed as CSV (DATUM;KONTO;BETRAG;BUCHTEXT) and a summary on
// standard error.
extern const CliCommand kRunPendingCommand;

}  // namespace tools
