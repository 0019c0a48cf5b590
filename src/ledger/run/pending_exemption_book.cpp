#include "ledger/run/pending_exemption_book.h"

namespace ledger {

TExemptionBook::TExemptionBook() : m_loaded(m_orders.Load()) {}

bool TExemptionBook::AddInterest(double bankCode, double amount) {
  calculators::ExemptionOrder* order = m_orders.Find(bankCode);
  if (order == nullptr) return false;
  order->Interest += amount;
  m_changed = true;
  return true;
}

bool TExemptionBook::SetInterest(double bankCode, double amount) {
  calculators::ExemptionOrder* order = m_orders.Find(bankCode);
  if (order == nullptr) return false;
  if (order->Interest != amount) m_changed = true;
  order->Interest = amount;
  return true;
}

bool TExemptionBook::Save() {
  if (!m_changed || m_loaded == calculators::ExemptionOrderList::LoadResult::kUnreadable) {
    return true;
  }
  if (!m_orders.Save()) return false;
  m_changed = false;
  return true;
}

}  // namespace ledger
