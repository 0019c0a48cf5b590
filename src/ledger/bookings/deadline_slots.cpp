#include "ledger/bookings/deadline_slots.h"

#include <set>
#include <string>
#include <vector>

#include "ledger/bookings/lookup_p.h"
#include "platform/field_readers.h"
#include "store/db_cursor.h"
#include "store/db_engine.h"
#include "store/db_table.h"
#include "store/frist_record.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"

namespace ledger {

namespace {

using F = store::TFristRecord::Field;

using store::TAcquired;

std::string Cause(const store::TDbTable& table, const std::string& what, std::int32_t booking) {
  return table.Name() + ": Fristen der Buchung " + std::to_string(booking) + " " + what + " (" +
         store::DbErrorText(table.Status()) + ")";
}

std::vector<store::TFristRecord> FindDeadlines(store::TDbTable& frist, std::int32_t booking) {
  return detail::FindByField<store::TFristRecord>(frist, F::kBuchindex, booking);
}

}  // namespace

bool AnyDeadlineActive(const DeadlineSlots& deadlines) {
  for (const DeadlineSlot& slot : deadlines) {
    if (slot.Active) return true;
  }
  return false;
}

void LoadDeadlines(store::TDbTable& frist, std::int32_t booking, DeadlineSlots& deadlines) {
  TAcquired acquired(frist);
  deadlines = DeadlineSlots{};
  const std::vector<store::TFristRecord> found = FindDeadlines(frist, booking);
  for (std::size_t i = 0; i < found.size() && i < deadlines.size(); ++i) {
    deadlines[i].Active = true;
    deadlines[i].Date = found[i].DATUM;
    deadlines[i].Text = found[i].MEMOTEXT;
  }
}

void StoreDeadlines(store::TDbTable& frist, std::int32_t booking, const DeadlineSlots& deadlines) {
  TAcquired acquired(frist);
  for (const DeadlineSlot& slot : deadlines) {
    if (!slot.Active) continue;
    store::TFristRecord row;
    row.DATUM = slot.Date;
    row.MEMOTEXT = slot.Text;
    row.BUCHINDEX = booking;
    if (frist.AppendWithNewKey(row) == 0) {
      store::RuntimeError(store::kRuntimeBookingUnwritable,
                          Cause(frist, "nicht speicherbar", booking));
    }
  }
}

void DeleteDeadlines(store::TDbTable& frist, std::int32_t booking) {
  TAcquired acquired(frist);
  for (const store::TFristRecord& row : FindDeadlines(frist, booking)) {
    if (!frist.DeleteByKey(row.INDEX)) {
      store::RuntimeError(store::kRuntimeBookingUnwritable,
                          Cause(frist, "nicht löschbar", booking));
    }
  }
}

void DeleteDeadlines(store::TDbTable& frist, const std::unordered_set<std::int32_t>& bookings) {
  if (bookings.empty()) return;
  TAcquired acquired(frist);
  store::TDbCursor cursor;
  store::TDbStatus status = cursor.Open(frist.Session(), frist.Name());
  if (status != store::kDbOk) {
    store::RuntimeError(store::kRuntimeTableUnusable,
                        frist.Name() + ": nicht lesbar (" + store::DbErrorText(status) + ")");
  }
  std::set<std::int32_t> withDeadlines;
  store::TFristRecord row;
  for (status = cursor.Next(); status == store::kDbOk; status = cursor.Next()) {
    status = cursor.Read(row);
    if (status != store::kDbOk) break;
    if (bookings.count(row.BUCHINDEX) != 0) withDeadlines.insert(row.BUCHINDEX);
  }
  if (status != store::kDbOk && status != store::kDbEndOfTable) {
    store::RuntimeError(store::kRuntimeBookingUnreadable,
                        frist.Name() + ": nicht lesbar (" + store::DbErrorText(status) + ")");
  }
  cursor.Close();
  for (const std::int32_t booking : withDeadlines) DeleteDeadlines(frist, booking);
}

bool ReadDeadlineSlots(platform::FieldAccess& fields, const DeadlineSlots& edited,
                       DeadlineSlots& deadlines) {
  DeadlineSlots result = edited;
  for (int i = 0; i < kDeadlineSlotCount; ++i) {
    DeadlineSlot& slot = result[static_cast<std::size_t>(i)];
    if (!slot.Active) continue;
    const int number = i + 1;
    if (!platform::ReadDate(fields, DeadlineDateId(number), slot.Date,
                            base::DateFormat::kDayMonthYear)) {
      return false;
    }
    std::string text;
    platform::ReadText(fields, DeadlineTextId(number), text, "");
    slot.Text = text;
  }
  deadlines = result;
  return true;
}

}  // namespace ledger
