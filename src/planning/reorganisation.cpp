#include "planning/reorganisation.h"

#include "base/empty_values.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/buch_record.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/db_cursor.h"
#include "store/db_record.h"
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
  // The row attached to the cursor: only the six fields the rule needs are converted.
  store::TDbRecord row;
  if (row.AttachTo(walk) != store::kDbOk) {
    store::RuntimeError(store::kRuntimeTableUnusable, "BUCH: Datensatzpuffer nicht verfügbar");
  }
  using F = store::TBuchRecord;
  const auto longOf = [&row](int field) {
    std::int32_t v = 0;
    row.GetLong(field, &v);
    return v;
  };
  const auto doubleOf = [&row](int field) {
    double v = 0;
    row.GetDouble(field, &v);
    return v;
  };
  const auto byteOf = [&row](int field) {
    std::int16_t v = 0;
    row.GetShort(field, &v);
    return static_cast<std::uint8_t>(v & 0xFF);
  };
  const std::int32_t total = walk.RecordCount();
  std::int32_t account = base::EmptyLong;
  double balance = 0.0;
  store::TDbStatus status = walk.Next();
  while (status == store::kDbOk) {
    status = walk.Read(row);
    if (status != store::kDbOk) break;
    ++result.bookings;
    const std::int32_t konto = longOf(F::kKonto);
    if (konto != account) {
      account = konto;
      balance = 0.0;
    }
    if (base::IsEmptyLong(longOf(F::kFatherindex))) {
      const double oldAmount = doubleOf(F::kBetrag);
      const double oldBalance = doubleOf(F::kSollhaben);
      double amount = oldAmount;
      double after = oldBalance;
      balance = store::ApplyBalanceRule(balance, byteOf(F::kAusgefuehrt) != 0, byteOf(F::kBuchtype),
                                        amount, after);
      if (amount != oldAmount || after != oldBalance) {
        status = row.PutDouble(F::kBetrag, amount);
        if (status == store::kDbOk) status = row.PutDouble(F::kSollhaben, after);
        if (status == store::kDbOk) status = walk.Update(row);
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
