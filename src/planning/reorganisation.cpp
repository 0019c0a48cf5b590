#include "planning/reorganisation.h"

#include "base/empty_values.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/buch_record.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/db_cursor.h"
#include "store/db_status.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"

namespace planning {

namespace {

constexpr std::int32_t kProgressEvery = 4096;

}  // namespace

ReorganisationResult Reorganise(store::TDatabase& database,
                                const ReorganisationProgress& progress) {
  ReorganisationResult result;
  store::TDataSetTransaction step(database.Session());
  store::TDbCursor walk;
  const store::TDbStatus opened =
      store::OpenCompositeCursor(database.Session(), store::TBookingStore::kTableName,
                                 store::buch_index::kBalanceWalk, walk, nullptr);
  if (opened != store::kDbOk) {
    store::RuntimeError(store::kRuntimeTableUnusable, "BUCH: Index 4/17/18/5 nicht verfügbar (" +
                                                          store::DbErrorText(opened) + ") " +
                                                          database.Session().LastErrorDetail());
  }
  const std::int32_t total = walk.RecordCount();
  std::int32_t account = base::EmptyLong;
  double balance = 0.0;
  store::TBuchRecord booking;
  store::TDbStatus status = walk.Next();
  while (status == store::kDbOk) {
    status = walk.Read(booking);
    if (status != store::kDbOk) break;
    ++result.bookings;
    if (booking.KONTO != account) {
      account = booking.KONTO;
      balance = 0.0;
    }
    if (base::IsEmptyLong(booking.FATHERINDEX)) {
      double amount = booking.BETRAG;
      double after = booking.SOLLHABEN;
      balance = store::ApplyBalanceRule(balance, booking.AUSGEFUEHRT != 0, booking.BUCHTYPE, amount,
                                        after);
      if (amount != booking.BETRAG || after != booking.SOLLHABEN) {
        booking.BETRAG = amount;
        booking.SOLLHABEN = after;
        status = walk.Update(booking);
        if (status != store::kDbOk) break;
        ++result.rewritten;
      }
    }
    if (progress && result.bookings % kProgressEvery == 0) progress(result.bookings, total);
    status = walk.Next();
  }
  walk.Close();
  if (status != store::kDbEndOfTable) {
    result.stored = false;
    result.failure = "Die Reorganisation wurde abgebrochen: Buchung " +
                     std::to_string(result.bookings) + " kann nicht gelesen oder gespeichert " +
                     "werden (" + store::DbErrorText(status) +
                     "). Die Salden wurden nicht geändert.";
    return result;
  }
  if (!step.Commit()) {
    result.stored = false;
    result.failure = step.ErrorText();
    return result;
  }
  if (progress) progress(result.bookings, total);
  return result;
}

}  // namespace planning
