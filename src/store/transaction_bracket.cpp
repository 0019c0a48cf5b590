#include "store/transaction_bracket.h"

namespace store {

TTransactionBracket::TTransactionBracket(TDbEngine& session) : m_step(session) {}

TTransactionBracket::~TTransactionBracket() = default;

void TTransactionBracket::Commit() {
  if (!m_step.Owns()) return;
  if (!m_step.Commit()) RuntimeError(kRuntimeTransactionFailed, m_step.ErrorText());
}

}  // namespace store
