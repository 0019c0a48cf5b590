/*
 * Turns a key, a lower and upper record or another view into a pair of record numbers in one
 * index, then walks the records between them. A public move first runs Refresh, which recomputes
 * stale bounds and finds the old position again; Scan then reads record after record until Accepts
 * agrees, stores the position and delivers the row. The derived views change only how bounds are
 * found, when they are stale and which rows pass. Searches and reads share one engine cursor, so
 * its own place means nothing between calls; m_before and m_after hold the position.
 */
#include "store/booking_range.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/date_number.h"
#include "engine/engine.h"
#include "engine/status.h"
#include "platform/soft_assert.h"
#include "store/db_table.h"
#include "store/index_cursor.h"

namespace store {

namespace {

using Kind = TFieldValue::Kind;

// Blanks sort before values, as in the engine's indexes.
int CompareValues(const TFieldValue& a, const TFieldValue& b) {
  // Two blanks are equal. Below this line only the member named by a.kind is read from both
  // values, so both must be of the same kind.
  if (a.blank || b.blank) return a.blank == b.blank ? 0 : (a.blank ? -1 : 1);
  switch (a.kind) {
    case Kind::kText: {
      const int c = a.text.compare(b.text);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case Kind::kShort:
      return a.shortValue < b.shortValue ? -1 : (a.shortValue > b.shortValue ? 1 : 0);
    case Kind::kLong:
      return a.longValue < b.longValue ? -1 : (a.longValue > b.longValue ? 1 : 0);
    case Kind::kDouble:
      return a.doubleValue < b.doubleValue ? -1 : (a.doubleValue > b.doubleValue ? 1 : 0);
    case Kind::kDate:
      return a.date < b.date ? -1 : (a.date > b.date ? 1 : 0);
  }
  return 0;
}

// The kinds are compared first because CompareValues looks only at the kind of its first argument.
bool EqualValues(const TFieldValue& a, const TFieldValue& b) {
  return a.kind == b.kind && CompareValues(a, b) == 0;
}

// Counts UTF-8 characters by leaving out continuation bytes (10xxxxxx): "Müller" has 7 bytes but
// counts 6.
std::size_t CodePoints(const std::string& text) {
  std::size_t n = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

// Hands the row to the caller's record: a record class converts into its members, a
// generic record takes the values field by field.
TDbStatus Deliver(TDbCursor& cursor, TDbRecord& row, TDbRecord& record) {
  if (record.HasMembers()) return record.ReadFrom(cursor, row.Handle());
  if (!record.IsAttached()) return kDbNoBuffer;
  const TDbStatus status = record.CopyFrom(row);
  return status == kDbBufferTooSmall ? kDbOk : status;
}

double KeyOf(TDbRecord& row) {
  double key = 0;
  row.GetDouble(1, &key);
  return key;
}

}  // namespace

// ---- TRangeCursor ----

TRangeCursor::TRangeCursor(TDbTable& table, int keyFieldCount, std::vector<int> fields)
    : m_table(&table), m_fields(std::move(fields)), m_keyFieldCount(0) {
  // An empty field list ends construction before a cursor exists, so IsOpen() stays false;
  // m_keyFieldCount is already 0 by then.
  KASSIOPA_ASSERT(!m_fields.empty(), SetStatus(kDbFieldOutOfRange); return );
  m_keyFieldCount = std::clamp(keyFieldCount, 0, static_cast<int>(m_fields.size()));
  m_cursor = std::make_unique<TDbCursor>();
  TDbStatus status = kDbOk;
  // A single-field index has its field's number as id; for a composite one the id comes back from
  // OpenCompositeCursor.
  if (m_fields.size() == 1) {
    m_indexId = m_fields.front();
    status = OpenIndexCursor(table.Session(), table.Name(), m_indexId, *m_cursor);
  } else {
    status = OpenCompositeCursor(table.Session(), table.Name(), m_fields, *m_cursor, &m_indexId);
  }
  // Dropping the cursor is what makes IsOpen() false, which the moves test; m_status keeps the
  // reason.
  if (SetStatus(status) != kDbOk) {
    m_cursor.reset();
    return;
  }
  m_key = MakeBuffer();
  m_raised = MakeBuffer();
  m_row = MakeBuffer();
  m_probe = MakeBuffer();
}

TRangeCursor::~TRangeCursor() {
  // The buffers belong to the cursor: detach them before it closes.
  m_probe.reset();
  m_row.reset();
  m_raised.reset();
  m_key.reset();
  if (m_cursor) m_cursor->Close();
}

std::unique_ptr<TDbRecord> TRangeCursor::MakeBuffer() {
  auto record = std::make_unique<TDbRecord>();
  if (m_cursor) SetStatus(record->AttachTo(*m_cursor));
  return record;
}

TDbStatus TRangeCursor::SetKey(TDbRecord& key) {
  if (!IsOpen()) return m_status;
  // The position survives a new key: Next goes on from the old place, limited to the new bounds,
  // so a caller that wants the start of the new range calls First.
  Invalidate();
  const TDbStatus status = m_key->CopyFrom(key);
  return SetStatus(status == kDbBufferTooSmall ? kDbOk : status);
}

void TRangeCursor::SetKeyFieldCount(int count) {
  m_keyFieldCount = std::clamp(count, 0, static_cast<int>(m_fields.size()));
  Invalidate();
}

bool TRangeCursor::Stale() {
  if (!m_boundsValid || m_table->ChangeCounter() != m_counter) return true;
  // Changes made through other cursors (a run's own cursors) do not count in the table
  // object; the engine sees them.
  return m_cursor->TableChanged();
}

void TRangeCursor::Refresh() {
  if (!IsOpen() || !Stale()) return;
  // The counter belongs to the state the bounds are computed from. A search that fails leaves both
  // bounds 0 and still counts as computed, so the view stays empty until something makes it stale
  // again.
  m_counter = m_table->ChangeCounter();
  m_cursor->Refresh();
  ComputeBounds();
  m_boundsValid = true;
  if (m_positioned) Relocate();
}

void TRangeCursor::ComputeBounds() {
  if (m_keyFieldCount == 0) {
    const std::int32_t count = m_cursor->RecordCount();
    m_first = count > 0 ? 1 : 0;
    m_last = count > 0 ? count : 0;
    return;
  }
  // The key serves as lower and upper record at once, which leaves just the records equal to it in
  // the leading fields.
  BoundsBetween(*m_key, *m_key, m_keyFieldCount);
}

// Example with one key field, 10 records and key 5 at numbers 4 to 6: the search for 5 lands on 4,
// the one for 6 on 7, so the bounds are 4 and 6. With no 5 in the index both searches land on the
// same number, last comes out one below first, and the view is empty.
void TRangeCursor::BoundsBetween(TDbRecord& lower, TDbRecord& upper, int fieldCount) {
  // Zeroed up front, so that each early return below leaves an empty view.
  m_first = 0;
  m_last = 0;
  const std::int32_t count = m_cursor->RecordCount();
  if (count <= 0) return;
  if (fieldCount <= 0) {
    m_first = 1;
    m_last = count;
    return;
  }
  TDbStatus status = m_cursor->Search(lower, engine::kClosestRecord, fieldCount);
  if (status == kDbEndOfTable) return;  // every key is smaller than the lower one
  if (status != kDbOk && status != kDbRecordNotFound) {
    SetStatus(status);
    return;
  }
  // Must be taken now, since the next search moves the same cursor.
  const std::int32_t first = m_cursor->RecordNumber();

  std::int32_t last = 0;
  // The raising is done on a copy, so the caller's key or upper bound keeps its value.
  const TDbStatus copied = m_raised->CopyFrom(upper);
  if (copied != kDbOk && copied != kDbBufferTooSmall) {
    SetStatus(copied);
    return;
  }
  // Only the last compared field is raised and those before it stay equal: (12, 30 June) becomes
  // (12, 1 July).
  if (Raise(*m_raised, m_fields[static_cast<std::size_t>(fieldCount - 1)])) {
    status = m_cursor->Search(*m_raised, engine::kClosestRecord, fieldCount);
    if (status == kDbEndOfTable) {
      last = count;
    } else if (status == kDbOk || status == kDbRecordNotFound) {
      last = m_cursor->RecordNumber() - 1;
    } else {
      SetStatus(status);
      return;
    }
  } else {
    // The raised value does not fit its field (a text of full length, the short 32767,
    // the calendar's last day): the records equal to the upper key end where their run
    // ends.
    status = m_cursor->Search(upper, engine::kClosestRecord, fieldCount);
    if (status == kDbEndOfTable) {
      last = count;
    } else if (status == kDbRecordNotFound) {
      // The search landed on the first record greater than the upper key, so the one before it is
      // the last inside.
      last = m_cursor->RecordNumber() - 1;
    } else if (status == kDbOk) {
      const std::int32_t start = m_cursor->RecordNumber();
      last = EndOfRun(start, count,
                      [&](std::int32_t n) {
                        return ReadAt(n, *m_probe) && SameKey(*m_probe, upper, fieldCount);
                      }) -
             1;
    } else {
      SetStatus(status);
      return;
    }
  }
  if (last < first) return;
  m_first = first;
  m_last = last;
  SetStatus(kDbOk);
}

bool TRangeCursor::Raise(TDbRecord& record, int number) {
  TFieldValue v;
  if (record.GetValue(number, &v) != kDbOk) return false;
  const TFieldDef& def = m_cursor->FieldDefs()[static_cast<std::size_t>(number - 1)];
  switch (v.kind) {
    case Kind::kText: {
      // A blank text is raised to the single character 1, which sorts after the blanks. Blank
      // values of the other kinds cannot be raised and take the run search in BoundsBetween.
      if (v.blank) v.text.clear();
      // The field length is compared with characters, not bytes. In a field of length 4, "Bank"
      // has no room for one more.
      if (CodePoints(v.text) >= static_cast<std::size_t>(def.length)) return false;
      v.text += '\x01';
      break;
    }
    case Kind::kShort:
      if (v.blank || v.shortValue == 32767) return false;
      ++v.shortValue;
      break;
    case Kind::kDouble: {
      if (v.blank) return false;
      const double raised = v.doubleValue + 1.0;
      // From 2^53 on, adding 1.0 to a double can round back to the same value, and the search
      // would then land on the key itself instead of behind it.
      if (raised == v.doubleValue) return false;
      v.doubleValue = raised;
      break;
    }
    case Kind::kDate: {
      if (v.blank) return false;
      std::int32_t day = 0;
      if (engine::PXDateEncode(v.date.month, v.date.day, v.date.year, &day) != engine::kOk ||
          day >= engine::kLastDayNumber) {
        return false;
      }
      // Going through the day number carries over month and year: 31 December 1999 becomes 1
      // January 2000. The engine calls take month, day, year, while TDate is filled day, month,
      // year.
      int m = 1, d = 1, y = 1;
      if (engine::PXDateDecode(day + 1, &m, &d, &y) != engine::kOk) return false;
      v.date = base::TDate{static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
                           static_cast<std::uint16_t>(y)};
      break;
    }
    case Kind::kLong:
      return false;  // generic records hold numbers as doubles
  }
  v.blank = false;
  return record.PutValue(number, v) == kDbOk;
}

bool TRangeCursor::SameKey(TDbRecord& row, TDbRecord& key, int fieldCount) {
  for (int i = 0; i < fieldCount; ++i) {
    const int field = m_fields[static_cast<std::size_t>(i)];
    TFieldValue a;
    TFieldValue b;
    if (row.GetValue(field, &a) != kDbOk || key.GetValue(field, &b) != kDbOk) return false;
    if (!EqualValues(a, b)) return false;
  }
  return true;
}

// Example: from 10, a run up to 14, limit 100. The probes 11, 12 and 14 hold and 18 does not;
// halving then tries 16 and 15, and the answer is 15. When not even `from` holds, the answer is
// `from` itself.
template <class Pred>
std::int32_t TRangeCursor::EndOfRun(std::int32_t from, std::int32_t limit, Pred holds) {
  if (from > limit || !holds(from)) return from;
  // Gallop to a number where the run has ended, then halve the gap: O(log run) reads.
  std::int64_t lo = from;  // holds
  // 64 bits wide, so that from + step and limit + 1 cannot overflow near the largest record
  // number.
  std::int64_t hi = from;
  std::int64_t step = 1;
  for (;;) {
    hi = from + step;
    if (hi > limit) {
      // One past the limit counts as not holding and is never read.
      hi = std::int64_t{limit} + 1;
      break;
    }
    if (!holds(static_cast<std::int32_t>(hi))) break;
    lo = hi;
    step *= 2;
  }
  while (hi - lo > 1) {
    const std::int64_t mid = lo + (hi - lo) / 2;
    if (holds(static_cast<std::int32_t>(mid))) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return static_cast<std::int32_t>(hi);
}

bool TRangeCursor::ReadAt(std::int32_t number, TDbRecord& row) {
  TDbStatus status = m_cursor->GotoRecord(number);
  // A record locked by another user answers 50; one more try, as the old engine needed.
  if (status == engine::kRecordLocked) status = m_cursor->GotoRecord(number);
  if (status == kDbOk) status = m_cursor->Read(row);
  return SetStatus(status) == kDbOk;
}

// Expects the record in m_row. Record numbers shift when the table changes, so the index fields
// and field 1 are kept too; Relocate finds the place by them.
void TRangeCursor::TakePosition(std::int32_t number) {
  m_positioned = true;
  m_before = number - 1;
  m_after = number + 1;
  m_currentKey.resize(m_fields.size());
  for (std::size_t i = 0; i < m_fields.size(); ++i) m_row->GetValue(m_fields[i], &m_currentKey[i]);
  m_currentIndex = KeyOf(*m_row);
}

std::int32_t TRangeCursor::Scan(std::int32_t number, int step, TDbRecord& record) {
  // With an empty view the bounds are 0 and 0, and number 0 would pass the loop's test.
  if (m_first == 0) return 0;
  for (; number >= m_first && number <= m_last; number += step) {
    if (!ReadAt(number, *m_row)) return 0;
    if (!Accepts(*m_row)) continue;
    // The position is taken before delivery, so a record that cannot be handed over is still
    // stepped past by the next move.
    TakePosition(number);
    if (SetStatus(Deliver(*m_cursor, *m_row, record)) != kDbOk) return 0;
    std::int32_t key = 0;
    m_row->GetLong(1, &key);
    return key;
  }
  return 0;
}

// Example: records with equal index fields and field 1 of 3, 7 and 9 stand at numbers 11 to 13,
// and the view stood on 7. Found at 12, it gives before 11 and after 13. Had it been deleted, 9
// would now be at 12, giving before 11 and after 12, so Next reads 9 and Prev reads 3.
void TRangeCursor::Relocate() {
  const auto sameAsCurrent = [&](TDbRecord& row) {
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
      TFieldValue v;
      if (row.GetValue(m_fields[i], &v) != kDbOk || !EqualValues(v, m_currentKey[i])) return false;
    }
    return true;
  };
  m_probe->Clear();
  for (std::size_t i = 0; i < m_fields.size(); ++i) m_probe->PutValue(m_fields[i], m_currentKey[i]);
  const TDbStatus status =
      m_cursor->Search(*m_probe, engine::kClosestRecord, static_cast<int>(m_fields.size()));
  const std::int32_t count = m_cursor->RecordCount();
  // All records sort before the remembered one: Next finds nothing and Prev starts from the last
  // record.
  if (status == kDbEndOfTable) {
    m_before = count;
    m_after = count + 1;
    return;
  }
  if (status != kDbOk && status != kDbRecordNotFound) {
    // Without a position, the next Next or Prev starts at its end of the view, as First or Last
    // does.
    m_positioned = false;
    SetStatus(status);
    return;
  }
  std::int32_t pos = m_cursor->RecordNumber();
  if (status == kDbOk) {
    // Records of equal index fields follow each other by their key (field 1): the one
    // the view stood on, or the first after it.
    pos = EndOfRun(pos, count, [&](std::int32_t n) {
      return ReadAt(n, *m_probe) && sameAsCurrent(*m_probe) && KeyOf(*m_probe) < m_currentIndex;
    });
  }
  // The run may have ended at count + 1, where there is nothing to read.
  if (pos <= count && ReadAt(pos, *m_probe) && sameAsCurrent(*m_probe) &&
      KeyOf(*m_probe) == m_currentIndex) {
    m_before = pos - 1;
    m_after = pos + 1;
  } else {
    // The record is gone from its place: the one now there comes next.
    m_before = pos - 1;
    m_after = pos;
  }
}

std::int32_t TRangeCursor::First(TDbRecord& record) {
  Refresh();
  if (!IsOpen()) return 0;
  // Forgotten before the scan, so that after a fruitless First a later Next starts from the
  // beginning again.
  m_positioned = false;
  return Scan(m_first, +1, record);
}

std::int32_t TRangeCursor::Last(TDbRecord& record) {
  Refresh();
  if (!IsOpen()) return 0;
  m_positioned = false;
  return Scan(m_last, -1, record);
}

std::int32_t TRangeCursor::Next(TDbRecord& record) {
  Refresh();
  if (!IsOpen()) return 0;
  if (!m_positioned) return First(record);
  // The remembered place can lie before the view once its bounds have moved; past m_last, Scan
  // answers 0.
  return Scan(std::max(m_after, m_first), +1, record);
}

std::int32_t TRangeCursor::Prev(TDbRecord& record) {
  Refresh();
  if (!IsOpen()) return 0;
  if (!m_positioned) return Last(record);
  return Scan(std::min(m_before, m_last), -1, record);
}

std::int32_t TRangeCursor::Seek(TDbRecord& probe, TDbRecord& record) {
  Refresh();
  if (!IsOpen() || m_first == 0) return 0;
  const TDbStatus copied = m_probe->CopyFrom(probe);
  if (copied != kDbOk && copied != kDbBufferTooSmall) {
    SetStatus(copied);
    return 0;
  }
  // All index fields take part in this search, not only the key fields.
  const TDbStatus status =
      m_cursor->Search(*m_probe, engine::kClosestRecord, static_cast<int>(m_fields.size()));
  if (status == kDbEndOfTable) return 0;
  if (status != kDbOk && status != kDbRecordNotFound) {
    SetStatus(status);
    return 0;
  }
  // The search covers the whole index and may land before the view, hence the lower limit; a
  // landing behind m_last gives 0. A Seek that finds nothing leaves the position as it was.
  return Scan(std::max(m_cursor->RecordNumber(), m_first), +1, record);
}

bool TRangeCursor::Update(TDbRecord& record) {
  // The remembered index fields are not updated. If the stored record moves in the order, Relocate
  // looks at its old place and the view goes on with what follows there.
  const bool ok = m_table->Update(record);
  SetStatus(m_table->Status());
  return ok;
}

std::int32_t TRangeCursor::FirstNumber() {
  Refresh();
  return m_first;
}

std::int32_t TRangeCursor::LastNumber() {
  Refresh();
  return m_last;
}

// ---- TDateView ----

TDateView::TDateView(TRangeCursor& range, TDbRecord& lower, TDbRecord& upper)
    : TRangeCursor(range.Table(), range.KeyFieldCount(), range.Fields()) {
  if (!IsOpen()) return;
  m_lower = MakeBuffer();
  m_upper = MakeBuffer();
  SetBounds(lower, upper);
}

TDateView::~TDateView() {
  // Released here because the base destructor closes the cursor these buffers are attached to.
  m_upper.reset();
  m_lower.reset();
}

TDbStatus TDateView::SetBounds(TDbRecord& lower, TDbRecord& upper) {
  if (!m_lower) return Status();
  Invalidate();
  TDbStatus status = m_lower->CopyFrom(lower);
  if (status == kDbOk || status == kDbBufferTooSmall) status = m_upper->CopyFrom(upper);
  return SetStatus(status == kDbBufferTooSmall ? kDbOk : status);
}

void TDateView::ComputeBounds() {
  if (!m_lower) {
    m_first = 0;
    m_last = 0;
    return;
  }
  // The fields are compared in order, as one combined key. With (3, 1 January) and (4, 30 June)
  // the view also holds all later dates of 3; only equal leading fields make it a pure date range.
  BoundsBetween(*m_lower, *m_upper, KeyFieldCount());
}

// ---- TFilteredView ----

TFilteredView::TFilteredView(TRangeCursor& source, TDbRecord& lower, TDbRecord& upper,
                             std::vector<int> filterFields)
    : TRangeCursor(source.Table(), source.KeyFieldCount(), source.Fields()),
      m_source(&source),
      m_filterFields(std::move(filterFields)) {
  // Only a pointer to the source is kept, and each refresh calls it, so the source must outlive
  // this view.
  if (IsOpen()) SetFilter(lower, upper);
}

TFilteredView::~TFilteredView() = default;

TDbStatus TFilteredView::SetFilter(TDbRecord& lower, TDbRecord& upper) {
  if (!IsOpen()) return Status();
  Invalidate();
  const auto take = [&](TDbRecord& from, std::vector<TFieldValue>& into) {
    std::unique_ptr<TDbRecord> buffer = MakeBuffer();
    const TDbStatus status = buffer->CopyFrom(from);
    if (status != kDbOk && status != kDbBufferTooSmall) return status;
    // Sized like m_filterFields, because Accepts indexes the three vectors together.
    into.assign(m_filterFields.size(), TFieldValue());
    for (std::size_t i = 0; i < m_filterFields.size(); ++i) {
      const TDbStatus s = buffer->GetValue(m_filterFields[i], &into[i]);
      if (s != kDbOk) return s;
    }
    return kDbOk;
  };
  TDbStatus status = take(lower, m_low);
  if (status == kDbOk) status = take(upper, m_high);
  if (status != kDbOk) {
    // A filter that cannot be read shows nothing rather than everything.
    m_filterFields.clear();
    m_low.clear();
    m_high.clear();
    m_broken = true;
  } else {
    m_broken = false;
  }
  return SetStatus(status);
}

// Asking the source for its numbers also refreshes it.
bool TFilteredView::Stale() {
  // The source keeps its own bounds (its key or bounds may change without any change of
  // the table).
  return TRangeCursor::Stale() || m_source->FirstNumber() != m_first ||
         m_source->LastNumber() != m_last;
}

void TFilteredView::ComputeBounds() {
  // The source's record numbers are valid here because both views run over the same index fields
  // of the same table.
  m_first = m_source->FirstNumber();
  m_last = m_source->LastNumber();
}

bool TFilteredView::Accepts(TDbRecord& row) {
  if (m_broken) return false;
  for (std::size_t i = 0; i < m_filterFields.size(); ++i) {
    TFieldValue v;
    if (row.GetValue(m_filterFields[i], &v) != kDbOk) return false;
    // Each field is tested on its own, unlike the combined key of a date view. A blank value fails
    // against a lower value that is set, and a blank upper value lets only blanks through.
    if (CompareValues(v, m_low[i]) < 0 || CompareValues(v, m_high[i]) > 0) return false;
  }
  return true;
}

}  // namespace store
