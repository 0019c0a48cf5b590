#include "ledger/window/deletion.h"

#include <cmath>
#include <string>

#include "base/date_text.h"
#include "base/number_text.h"
#include "ledger/window/rows.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/runtime_error.h"
#include "store/trans_coll.h"

namespace ledger {

std::vector<std::int32_t> SelectedBookings(TLedgerRows& rows,
                                           const std::vector<int>& selectedRows) {
  std::vector<std::int32_t> bookings;
  for (const int row : selectedRows) {
    LedgerLine line;
    if (!rows.Line(row, line)) {
      store::RuntimeError(kRuntimeLineUnreadable,
                          "Kontoblatt: Zeile " + std::to_string(row) + " nicht lesbar");
    }
    if (!line.IsNewBookingLine()) bookings.push_back(line.index);
  }
  return bookings;
}

void DeleteBookingStep(store::TBookingStore& buch, std::int32_t index) {
  store::TDataSetTransaction step(buch.Session());
  bool ok = buch.DeleteBooking(index);
  // The due item of a booking that was not executed went with it.
  if (ok && buch.Agenda() != nullptr) ok = buch.Agenda()->SaveTransColl();
  if (!ok || !step.Commit()) {
    std::string cause = "BUCH: Buchung " + std::to_string(index) + " nicht löschbar";
    if (!step.ErrorText().empty()) cause += ": " + step.ErrorText();
    store::RuntimeError(kRuntimeDeleteFailed, cause);
  }
}

TOverwriteRun::TOverwriteRun(store::TBookingStore& buch, std::vector<std::int32_t> bookings)
    : m_buch(buch), m_bookings(std::move(bookings)), m_position(m_bookings.size() + 1) {
  Advance();
}

std::int32_t TOverwriteRun::Current() const {
  return Done() ? 0 : m_bookings[m_position - 1];
}

OverwriteFields TOverwriteRun::CurrentFields() {
  OverwriteFields fields;
  if (Done()) return fields;
  store::TBuchRecord booking;
  if (!m_buch.ReadByKey(Current(), booking)) {
    store::RuntimeError(kRuntimeLineUnreadable,
                        "BUCH: Buchung " + std::to_string(Current()) + " nicht lesbar");
  }
  fields.date = base::DateText(booking.DATUM);
  fields.category = booking.KATNAME;
  fields.recipient = booking.EMPFNAME;
  fields.amount = base::FormatMoney(std::fabs(booking.BETRAG));
  return fields;
}

void TOverwriteRun::Yes() {
  if (Done()) return;
  DeleteBookingStep(m_buch, Current());
  ++m_deleted;
  Advance();
}

void TOverwriteRun::No() {
  if (!Done()) Advance();
}

void TOverwriteRun::All() {
  if (!AllEnabled()) return;
  while (!Done()) Yes();
}

void TOverwriteRun::Cancel() {
  if (!Done()) m_outcome = Outcome::Cancelled;
}

void TOverwriteRun::Advance() {
  // Both sides of a transfer may be selected: deleting one deleted the other, which is
  // then passed over instead of being offered (and failing) a second time.
  store::TBuchRecord booking;
  while (--m_position > 0) {
    if (m_buch.ReadByKey(m_bookings[m_position - 1], booking)) return;
    if (m_buch.Status() != store::kDbRecordNotFound) return;  // CurrentFields tells it
  }
  m_outcome = Outcome::Finished;
}

}  // namespace ledger
