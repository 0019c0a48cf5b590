#pragma once

// The balance walks of a step that stores many bookings (the import of a file, the
// execution of the due payments, the deletion of an account's bookings), made once for
// each account at the end of the step instead of once for each booking.
//
// After one change RecomputeBalances walks from the changed booking to the end of its
// account, or until a balance comes out unchanged. A booking dated before bookings already
// stored changes every balance after it, so storing n bookings newest first costs n walks
// over up to n bookings: quadratic. While a TDeferredBalances lives on the booking store,
// RecomputeBalances still marks the booking executed (and ends its BookingDue event) but
// only notes the account and the date; Finish then walks each noted account once, from
// the earliest date noted, by the same balance rule. The walk goes on over every booking
// up to the latest date noted (changes lie scattered in between, so an unchanged balance
// there says nothing about the ones after it) and from there ends as the walk after one
// change does.
//
//   store::TDeferredBalances balances(buch);     // joins the open data-set step
//   for (...) ledger::ExecuteBookingWithParts(buch, index);
//   balances.Finish();                           // every balance right again
//   ... step.Commit();
//
// Safety. The scope is a data-set step (it joins an open one or begins its own), and the
// notes live in memory only: a step that rolls back (a failed line, a failed commit, a
// run-time error) leaves nothing of the scope, and a scope that began its own step and
// ends without Finish rolls it back. A scope that joined a step and ends without Finish
// or Discard (a caller that left early while the outer step goes on) walks as it ends,
// so no outer commit can store a stale balance; while an exception unwinds it leaves
// that to the rollback.
//
// While the scope lives, the balances (SOLLHABEN) of the noted accounts are not up to
// date: code inside it stores and executes bookings but reads no balance. A step that
// must read one (neutralising a correction, which keeps the balance before it) settles
// that account first (Settle, TBookingStore::SettleBalances).
//
// A scope opened while another lives on the same store joins it: its notes go to the
// outer scope at once, and the outer scope's Finish walks them.

#include <cstdint>
#include <map>
#include <optional>

#include "base/date.h"
#include "store/data_set_transaction.h"

namespace store {

class TBookingStore;

class TDeferredBalances {
public:
  explicit TDeferredBalances(TBookingStore& buch);
  ~TDeferredBalances() noexcept(false);
  TDeferredBalances(const TDeferredBalances&) = delete;
  TDeferredBalances& operator=(const TDeferredBalances&) = delete;

  // The balances of `account` are to be brought up to date from `date` on (a booking of
  // that date was executed, neutralised or removed).
  void Note(std::int32_t account, const base::TDate& date);

  // Walks the noted account now, so that its stored balances can be read.
  void Settle(std::int32_t account);

  // Walks every noted account once and commits the scope's own step (a scope that joined
  // a step leaves the commit to the step's owner; one that joined another scope leaves
  // the walks to it as well). A booking of a walk that cannot be read or stored ends the
  // program with a run-time error after the step rolled back.
  void Finish();

  // Forgets the notes without walking: for a step that is about to roll back.
  void Discard();

  // Whether accounts wait for their walk.
  bool Pending() const { return !m_spans.empty(); }

private:
  // The dates of the changes of one account, earliest and latest.
  struct Span {
    base::TDate first;
    base::TDate last;
  };

  void WalkAll();

  TBookingStore& m_buch;
  TDeferredBalances* m_outer = nullptr;  // the scope this one joined
  std::map<std::int32_t, Span> m_spans;
  int m_exceptions = 0;  // uncaught exceptions when the scope began
  bool m_settled = false;
  TDataSetTransaction m_step;
};

}  // namespace store
