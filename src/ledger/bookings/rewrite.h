#pragma once

// The steps every store of the booking dialogs is made of, over the booking store's public
// operations. They run inside the caller's TBookingStep; a record that cannot be
// read or written ends the program with a run-time error (the bracket rolls back first).
//
// A changed booking is rewritten in this order, so no balance is left stale:
//
//   NeutraliseStoredBooking(buch, index);   // at its old place: BETRAG 0, balances after
//   WriteBooking(buch, changed, true);      // the new fields, not executed, no balance
//   ExecuteBooking(buch, index);            // when it counts now: balances at the new place
//
// Writing first and walking afterwards would start the walk from neighbours that still
// hold the old amount, and count it twice.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ledger/bookings/context.h"
#include "store/acquired.h"
#include "store/agenda_snapshot.h"
#include "store/buch_record.h"
#include "store/data_set_transaction.h"
#include "store/db_table.h"
#include "store/deferred_balances.h"
#include "store/trans_item.h"

namespace store {
class TBookingStore;
class TransColl;
}  // namespace store

namespace ledger {

// Reads the booking `index`; ends the program with a run-time error when it is missing.
store::TBuchRecord ReadStoredBooking(store::TBookingStore& buch, std::int32_t index);

// Makes the stored booking `index` change no balance, as a deletion does
// (TBookingStore::Neutralise): an executed main or plain booking gets BETRAG 0, a
// correction sets the balance before it, and the balances after it are recomputed. A
// booking that does not count (pending, a part) is left alone.
void NeutraliseStoredBooking(store::TBookingStore& buch, std::int32_t index);

// Inserts `booking` with a new INDEX (update false) or stores it over the record of its
// INDEX (update true); answers the INDEX.
std::int32_t WriteBooking(store::TBookingStore& buch, store::TBuchRecord& booking, bool update);

// Deletes the parts of the split booking `father` (they carry no balance).
void DeleteSplitParts(store::TBookingStore& buch, std::int32_t father);

// Neutralises and deletes the booking `index` alone (not its counter booking): the former
// receiving side of a transfer that became an expense.
void RemoveSingleBooking(store::TBookingStore& buch, std::int32_t index);

// Executes the booking: marks it executed and brings the balances of its account up to
// date from it (RecomputeBalances).
void ExecuteBooking(store::TBookingStore& buch, std::int32_t index);

// Whether a booking of this date and way of execution is executed at once: dated today or
// earlier and "manuell".
bool ExecutesAtOnce(const base::TDate& date, std::uint8_t action, const base::TDate& today);

// One store step of a booking dialog: a data-set step over the tables and TRANS.DAT, and
// the agenda as it was before, which a step that does not commit puts back.
//
//   TBookingStep step(context);
//   ... rewrite, write, execute ...
//   return step.Finish(index, counter);
//
// Inside a TBookingBatch over the same agenda the step is a part of the batch: it takes
// no copy of the agenda and saves no TRANS.DAT (the batch does both, once), and a step
// that fails leaves putting the agenda back to the batch.
class TBookingStep {
public:
  explicit TBookingStep(BookingContext& context);
  ~TBookingStep();
  TBookingStep(const TBookingStep&) = delete;
  TBookingStep& operator=(const TBookingStep&) = delete;

  // Plans the due dates of the top-level booking `index` (RepetitionDue, and BookingDue
  // while it is pending), saves TRANS.DAT within the step and commits. When the commit
  // fails nothing of the step is stored, the agenda is as before, and the result says
  // why in German. In a batch it answers whether the batch can still commit.
  StoreResult Finish(std::int32_t index, std::int32_t counter = 0);

private:
  BookingContext& m_context;
  std::optional<store::TAgendaSnapshot> m_agendaBefore;  // empty in a batch
  bool m_finished = false;
  store::TDataSetTransaction m_step;
};

// Many booking stores as one data-set step that saves the agenda once, at its commit (the
// command-line import of a file). While it lives, every TBookingStep over its agenda on
// this thread joins it. The batch holds the one copy of the agenda for the rollback: a
// batch that ends without Commit, or whose Commit fails, leaves the tables, the files and
// the agenda in memory as they were when it began. A store of the batch that fails fails
// the batch. It may itself join an open data-set step; that step's owner then commits.
// The balances are walked once for each account, at Commit (store/deferred_balances.h):
// storing the lines of a file newest first costs what storing them in date order does.
//
//   TBookingBatch batch(context);
//   for (const BookingEntry& entry : entries) {
//     if (!StoreBooking(context, entry).Stored) return;   // nothing of the batch stored
//   }
//   if (!batch.Commit()) Report(batch.ErrorText());       // nothing of the batch stored
class TBookingBatch {
public:
  explicit TBookingBatch(BookingContext& context);
  ~TBookingBatch();
  TBookingBatch(const TBookingBatch&) = delete;
  TBookingBatch& operator=(const TBookingBatch&) = delete;

  // Saves TRANS.DAT within the step and commits it: true when everything is stored. On
  // false ErrorText() says why in German and the agenda is as before the batch. Once:
  // a second call saves nothing and answers whether the batch stood.
  bool Commit();
  const std::string& ErrorText() const { return m_step.ErrorText(); }

  // The innermost batch open on this thread over `agenda`, or nullptr.
  static TBookingBatch* For(const store::TransColl& agenda);

private:
  store::TransColl& m_agenda;
  store::TAgendaSnapshot m_agendaBefore;
  // Every store acquires FRIST for its deadlines and ADR for a recipient typed in; held
  // here, each is opened once for the batch instead of once for each booking.
  store::TAcquired m_frist;
  store::TAcquired m_adr;
  TBookingBatch* m_enclosing = nullptr;
  bool m_settled = false;  // Commit ran (and put the agenda back when it failed)
  store::TDataSetTransaction m_step;
  store::TDeferredBalances m_balances;  // joins m_step
};

}  // namespace ledger
