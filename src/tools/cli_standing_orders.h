#pragma once

// Where a standing order's repetitions go on when its agenda event is to be made anew
// (plan after a lost TRANS.DAT, an import of an export): the instances the runs made of
// it are single bookings of the same account, texts and amount, dated after it, and the
// next repetition follows the latest of them as the run would have planned it; without
// one it follows the order's own date (TransColl::PlanItem).

#include <vector>

#include "base/date.h"
#include "store/buch_record.h"

namespace tools {

class TCliDataSet;

// Replaces the RepetitionDue events of `orders` (top-level bookings with PERIODE > 0).
// False when BUCH cannot be read (said on standard error).
bool ContinueStandingOrders(TCliDataSet& set, const std::vector<store::TBuchRecord>& orders,
                            const base::TDate& today);

}  // namespace tools
