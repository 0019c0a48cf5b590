#pragma once

#include <optional>

#include "store/db_status.h"
#include "store/runtime_error.h"

namespace store {

class TDbEngine;

// One engine transaction around an operation that changes many rows (a balance walk, a
// deletion with its parts and counter booking), so that a crash or a run-time error in
// the middle leaves the tables as before the operation:
//
//   TTransactionBracket bracket(session);
//   ... changes ...
//   bracket.Commit();
//
// When a transaction is open already (a run that brackets many operations) the bracket
// joins it: it neither commits nor rolls back, the outer bracket does. A bracket that
// ends without Commit rolls back what it began. While it lives, a run-time error rolls
// its transaction back before the error box shows.
//
// A transaction that cannot begin or commit ends the program with run-time error
// kRuntimeTransactionFailed: the changes can then no longer be made atomic.
class TTransactionBracket {
public:
  explicit TTransactionBracket(TDbEngine& session);
  ~TTransactionBracket();
  TTransactionBracket(const TTransactionBracket&) = delete;
  TTransactionBracket& operator=(const TTransactionBracket&) = delete;

  // Commits a transaction this bracket began; nothing for a joined one.
  void Commit();
  // Whether this bracket began the transaction (false: it joined an open one).
  bool Owns() const { return m_owns; }

private:
  void Rollback();

  TDbEngine& m_session;
  bool m_owns = false;
  bool m_done = false;
  std::optional<ScopedRuntimeRollback> m_onRuntimeError;
};

}  // namespace store
