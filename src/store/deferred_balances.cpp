#include "store/deferred_balances.h"

#include <exception>
#include <utility>
#include <vector>

#include "store/booking_store.h"
#include "store/transaction_bracket.h"

namespace store {

TDeferredBalances::TDeferredBalances(TBookingStore& buch)
    : m_buch(buch),
      m_outer(buch.m_deferred),
      m_exceptions(std::uncaught_exceptions()),
      m_step(buch.Session()) {
  if (m_outer == nullptr) m_buch.m_deferred = this;
}

TDeferredBalances::~TDeferredBalances() noexcept(false) {
  if (m_outer != nullptr) return;
  // Left without Finish: a step of its own rolls back with m_step; in a step that goes
  // on, the balances must be right before its owner commits.
  if (!m_settled && !m_step.Owns() && std::uncaught_exceptions() == m_exceptions) {
    m_buch.m_deferred = nullptr;
    WalkAll();
  }
  m_buch.m_deferred = nullptr;
}

void TDeferredBalances::Note(std::int32_t account, const base::TDate& date) {
  if (m_outer != nullptr) {
    m_outer->Note(account, date);
    return;
  }
  const auto [it, added] = m_spans.try_emplace(account, Span{date, date});
  if (added) return;
  if (date < it->second.first) it->second.first = date;
  if (date > it->second.last) it->second.last = date;
}

void TDeferredBalances::Settle(std::int32_t account) {
  if (m_outer != nullptr) {
    m_outer->Settle(account);
    return;
  }
  const auto it = m_spans.find(account);
  if (it == m_spans.end()) return;
  const Span span = it->second;
  m_spans.erase(it);
  m_buch.WalkBalances(account, span.first, span.last);
}

void TDeferredBalances::WalkAll() {
  // One walk for each account; a walk never notes anything. The changes of all accounts
  // are stored together, in the order the rows lie in the table file.
  std::map<std::int32_t, Span> spans;
  spans.swap(m_spans);
  if (spans.empty()) return;
  // Acquired throughout, so that the walk cursor and its record numbers stay.
  struct THold {
    TBookingStore& buch;
    explicit THold(TBookingStore& b) : buch(b) { buch.Acquire(); }
    ~THold() { buch.Release(); }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;
  } hold(m_buch);
  TTransactionBracket bracket(m_buch.Session());
  std::vector<TBookingStore::TWalkChange> changes;
  for (const auto& [account, span] : spans) {
    m_buch.ComputeWalk(account, span.first, span.last, changes);
  }
  m_buch.StoreWalk(changes);
  bracket.Commit();
}

void TDeferredBalances::Finish() {
  if (m_outer != nullptr || m_settled) return;
  m_settled = true;
  // The walks store their changes in the store's own walk transaction, which joins the
  // step; no walk is deferred while they run.
  m_buch.m_deferred = nullptr;
  WalkAll();
  if (m_step.Owns() && !m_step.Commit()) {
    RuntimeError(kRuntimeTransactionFailed, m_step.ErrorText());
  }
}

void TDeferredBalances::Discard() {
  if (m_outer != nullptr) return;
  m_settled = true;
  m_spans.clear();
  m_buch.m_deferred = nullptr;
}

}  // namespace store
