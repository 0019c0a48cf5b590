#pragma once

#include "store/data_set_transaction.h"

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
//
// It is the data-set step (TDataSetTransaction) for callers whose failure to commit
// ends the program: files saved while it is open join its commit.
class TTransactionBracket {
public:
  explicit TTransactionBracket(TDbEngine& session);
  ~TTransactionBracket();
  TTransactionBracket(const TTransactionBracket&) = delete;
  TTransactionBracket& operator=(const TTransactionBracket&) = delete;

  // Commits a transaction this bracket began; nothing for a joined one.
  void Commit();
  // Whether this bracket began the transaction (false: it joined an open one).
  bool Owns() const { return m_step.Owns(); }
  TDataSetTransaction& Step() { return m_step; }

private:
  TDataSetTransaction m_step;
};

}  // namespace store
