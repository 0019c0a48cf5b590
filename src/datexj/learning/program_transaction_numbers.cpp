#include "datexj/learning/program_transaction_numbers.h"

namespace datexj {
namespace {

TransactionNumberSupply* g_supply = nullptr;

}  // namespace

TransactionNumberSupply* SetProgramTransactionNumbers(TransactionNumberSupply* supply) {
  TransactionNumberSupply* previous = g_supply;
  g_supply = supply;
  return previous;
}

TransactionNumberSupply* ProgramTransactionNumbers() {
  return g_supply;
}

}  // namespace datexj
