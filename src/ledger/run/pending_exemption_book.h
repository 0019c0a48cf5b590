#pragma once

#include "calculators/exemption_order.h"
#include "ledger/run/accrual.h"

namespace ledger {

// FSA.DAT for the time of one pending-bookings run: read once at the start, changed in
// memory by the interest postings and the yearly reset, and written once after the run's
// bookings were committed, so that a run that fails half-way leaves the file as it was.
// A file that cannot be read is never written: the orders it still holds would be lost.
class TExemptionBook : public TExemptionOrders {
public:
  // Reads FSA.DAT (a missing file is an empty list).
  TExemptionBook();

  bool AddInterest(double bankCode, double amount) override;
  bool SetInterest(double bankCode, double amount) override;

  bool Changed() const { return m_changed; }
  // Writes FSA.DAT when something changed; answers false only for a failed write.
  bool Save();

  const calculators::ExemptionOrderList& Orders() const { return m_orders; }

private:
  calculators::ExemptionOrderList m_orders;
  calculators::ExemptionOrderList::LoadResult m_loaded;
  bool m_changed = false;
};

}  // namespace ledger
