#pragma once

#include "tools/cli_command.h"

namespace tools {

// add-account DATEI.json: one account, or a JSON list of accounts, in the field names
// `dump KONTO.DAT` shows for an item; absent fields take NewAccount's defaults of the
// account's Kind. Each runs through the pages' close checks (their messages on standard
// error) and ledger::StoreNewAccount, all of them one data-set step.
extern const CliCommand kAddAccountCommand;

}  // namespace tools
