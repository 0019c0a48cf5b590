#include "store/transaction_bracket.h"

#include <string>

#include "store/db_engine.h"

namespace store {

TTransactionBracket::TTransactionBracket(TDbEngine& session) : m_session(session) {
  if (m_session.InTransaction()) return;
  const TDbStatus status = m_session.BeginTransaction();
  if (status != kDbOk) {
    RuntimeError(kRuntimeTransactionFailed,
                 "Transaktion: " + DbErrorText(status) + " " + m_session.LastErrorDetail());
  }
  m_owns = true;
  m_onRuntimeError.emplace([this] { Rollback(); });
}

TTransactionBracket::~TTransactionBracket() {
  // A bracket left early (an answer of false, an exception of a test's trap) undoes what
  // it began.
  if (m_owns && !m_done) Rollback();
}

void TTransactionBracket::Commit() {
  if (!m_owns || m_done) return;
  m_done = true;
  const TDbStatus status = m_session.CommitTransaction();
  if (status != kDbOk) {
    // The engine has rolled the tables back to their last commit.
    RuntimeError(kRuntimeTransactionFailed,
                 "Transaktion: " + DbErrorText(status) + " " + m_session.LastErrorDetail());
  }
}

void TTransactionBracket::Rollback() {
  if (m_done) return;
  m_done = true;
  if (m_session.InTransaction()) m_session.RollbackTransaction();
}

}  // namespace store
