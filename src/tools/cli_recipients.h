#pragma once

#include "tools/cli_command.h"

namespace tools {

// add-recipient DATEI.json: recipients into ADR with the checks of the entry dialog.
extern const CliCommand kAddRecipientCommand;
// recipients: the recipients of ADR as CSV.
extern const CliCommand kRecipientsCommand;

}  // namespace tools
