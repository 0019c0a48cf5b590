#pragma once

// The program's TAN supply: the account's TAN list registers itself here, and the
// Datex-J transfers of the run (window and kassiopa-cli) take it from here. Not owned;
// nullptr while none is registered - then no Datex-J transfer is sent.

#include "datexj/learning/transaction_number_supply.h"

namespace datexj {

// Answers the supply it replaces.
TransactionNumberSupply* SetProgramTransactionNumbers(TransactionNumberSupply* supply);
TransactionNumberSupply* ProgramTransactionNumbers();

}  // namespace datexj
