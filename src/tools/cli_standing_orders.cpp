/*
 * Moves the agenda events of standing orders forward: one pass over the bookings finds the latest
 * instance of each order, and the order is then replanned from that date, or from its own when
 * none was found.
 */
#include "tools/cli_standing_orders.h"

#include "base/empty_values.h"
#include "tools/cli_data_set.h"

namespace tools {
namespace {

bool IsInstanceOf(const store::TBuchRecord& b, const store::TBuchRecord& order) {
  return b.INDEX != order.INDEX && b.KONTO == order.KONTO && b.PERIODE == 0 &&
         order.DATUM < b.DATUM && b.BETRAG == order.BETRAG && b.KATNAME == order.KATNAME &&
         b.EMPFNAME == order.EMPFNAME && b.BUCHTEXT == order.BUCHTEXT;
}

}  // namespace

bool ContinueStandingOrders(TCliDataSet& set, const std::vector<store::TBuchRecord>& orders,
                            const base::TDate& today) {
  if (orders.empty()) return true;
  std::vector<base::TDate> latest(orders.size(), base::EmptyDate);
  const bool read = set.ForEachBooking([&](const store::TBuchRecord& b) {
    // A booking with a FATHERINDEX belongs to another one and can't be an instance.
    if (!base::IsEmptyLong(b.FATHERINDEX)) return;
    for (std::size_t i = 0; i < orders.size(); ++i) {
      // Keeps the maximum, so the order in which bookings are visited doesn't matter.
      if (IsInstanceOf(b, orders[i]) && (base::IsEmpty(latest[i]) || latest[i] < b.DATUM)) {
        latest[i] = b.DATUM;
      }
    }
  });
  if (!read) return false;
  // Reached only after a complete read, so a failed one leaves the agenda untouched.
  store::TransColl& agenda = set.Agenda();
  for (std::size_t i = 0; i < orders.size(); ++i) {
    if (base::IsEmpty(latest[i])) {
      agenda.PlanItem(store::TransKind::RepetitionDue, orders[i], today);
    } else {
      agenda.RemoveItems(store::TransKind::RepetitionDue, orders[i]);
      agenda.ReplanItem(latest[i], store::TransKind::RepetitionDue, orders[i]);
    }
  }
  return true;
}

}  // namespace tools
