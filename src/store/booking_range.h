#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "store/db_cursor.h"
#include "store/db_record.h"
#include "store/db_status.h"
#include "store/field_value.h"

namespace store {

class TDbTable;

// Key-range views: ordered views on a secondary index of any table, on which the ledger,
// the runs, the charts, the printouts and the category tree iterate.
//
// TRangeCursor shows the records whose first n index fields equal a key, in index order
// (n = 0: the whole index). Its bounds are record numbers of that index: first is where a
// closest-record search for the key lands; last is one before where a search for the key
// with its n-th field raised lands (a text + chr(1), a short + 1, a number + 1.0, a date
// + 1 day), or the last record when that search runs off the end. Both are 0 when the
// view is empty. TDateView takes its two searches from a lower and an upper record
// instead (both included); TFilteredView shows only the records of another view whose
// filter fields lie between the values of a lower and an upper record.
//
// First, Last, Next and Prev read the record into the caller's record object and answer
// its field 1 as a whole number, 0 when there is none (Next at the end and Prev at the
// start keep the position). Before every move the view recomputes its bounds when the
// table changed since it last computed them: when the table object's change counter
// moved, or when the engine reports a change by any other cursor. A view then goes on
// from where the record it stood on lies in the order; a record deleted or moved under it
// does not make it skip or repeat a record.
//
// Each view has its own engine cursor, so two views never move each other. A view whose
// index cannot be opened answers Status() != 0 and shows nothing.
class TRangeCursor {
public:
  // A view on `table` in the order of the index over `fields`: one field is that field's
  // single-field index, several the composite index named by them ("4/17/5"); a missing
  // index is added as a maintained secondary index. The view opens its own cursor in the
  // table's session; Update needs the table object acquired. The key is blank until
  // SetKey.
  TRangeCursor(TDbTable& table, int keyFieldCount, std::vector<int> fields);
  virtual ~TRangeCursor();
  TRangeCursor(const TRangeCursor&) = delete;
  TRangeCursor& operator=(const TRangeCursor&) = delete;

  bool IsOpen() const { return m_cursor != nullptr && m_cursor->IsOpen(); }
  TDbStatus Status() const { return m_status; }

  // Takes the key from the first KeyFieldCount() index fields of `key` (a record of the
  // view's table). The view is recomputed at its next move.
  TDbStatus SetKey(TDbRecord& key);
  // Changes how many leading index fields form the key (0 ... field count).
  void SetKeyFieldCount(int count);

  std::int32_t First(TDbRecord& record);
  std::int32_t Last(TDbRecord& record);
  std::int32_t Next(TDbRecord& record);
  std::int32_t Prev(TDbRecord& record);
  // Goes to the first record of the view whose index fields are not smaller than
  // those of `probe` (a closest-record search) and reads it; 0 when the view has none
  // from there on.
  std::int32_t Seek(TDbRecord& probe, TDbRecord& record);
  // Stores `record` over the record with its field 1 (through the table object, so the
  // change counter moves). The view keeps its place in the order.
  bool Update(TDbRecord& record);

  // The bounds (record numbers in the index), recomputed first when the table changed;
  // both 0 when the view is empty.
  std::int32_t FirstNumber();
  std::int32_t LastNumber();

  TDbTable& Table() const { return *m_table; }
  const std::vector<int>& Fields() const { return m_fields; }
  int KeyFieldCount() const { return m_keyFieldCount; }
  int IndexId() const { return m_indexId; }
  TDbCursor* Cursor() const { return m_cursor.get(); }

protected:
  // Computes m_first and m_last. The base searches the key and the raised key.
  virtual void ComputeBounds();
  // Whether a record read in the bounds belongs to the view (the filtered view's test).
  virtual bool Accepts(TDbRecord& /*row*/) { return true; }
  // Whether the bounds must be computed again before the next move.
  virtual bool Stale();

  // Bounds from a closest-record search for `lower` and one for `upper` with its n-th
  // field raised, n = `fieldCount` (the records from lower to upper, both included).
  void BoundsBetween(TDbRecord& lower, TDbRecord& upper, int fieldCount);
  // Forces a recomputation at the next move.
  void Invalidate() { m_boundsValid = false; }
  // A generic record attached to the view's cursor.
  std::unique_ptr<TDbRecord> MakeBuffer();
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    return status;
  }

  std::int32_t m_first = 0;
  std::int32_t m_last = 0;

private:
  // Recomputes bounds and position when the table changed.
  void Refresh();
  // Goes to record `number` (once more when the engine answers 50) and reads it.
  bool ReadAt(std::int32_t number, TDbRecord& row);
  // From `number` towards `step` (+1 or -1), within the bounds, the first record the
  // view accepts: it becomes the position and is handed to `record`.
  std::int32_t Scan(std::int32_t number, int step, TDbRecord& record);
  // Remembers the row just read as the position at `number`.
  void TakePosition(std::int32_t number);
  // Finds the remembered position again after a change of the table.
  void Relocate();
  // The first number in [from, limit + 1] for which `holds` is false, given that it
  // holds on a prefix of [from, limit] only (a run in index order).
  template <class Pred>
  std::int32_t EndOfRun(std::int32_t from, std::int32_t limit, Pred holds);
  // Whether the first `fieldCount` index fields of `row` equal those of `key`.
  bool SameKey(TDbRecord& row, TDbRecord& key, int fieldCount);
  // Raises field `number` of `record` as the upper search needs it; false when the value
  // cannot be raised inside its field (a text of the field's full length, the short
  // 32767, the last date of the calendar).
  bool Raise(TDbRecord& record, int number);

  TDbTable* m_table;
  std::vector<int> m_fields;
  int m_keyFieldCount;
  int m_indexId = 0;
  std::unique_ptr<TDbCursor> m_cursor;
  std::unique_ptr<TDbRecord> m_key;     // the key of a plain range
  std::unique_ptr<TDbRecord> m_raised;  // the upper search probe
  std::unique_ptr<TDbRecord> m_row;     // the record read last
  std::unique_ptr<TDbRecord> m_probe;   // searches and run ends
  TDbStatus m_status = kDbOk;

  bool m_boundsValid = false;
  std::uint32_t m_counter = 0;

  // The position: Next reads m_after, Prev m_before. On a record p they are p + 1 and
  // p - 1; after the record under the view was deleted, the successor's number and the
  // one before it.
  bool m_positioned = false;
  std::int32_t m_before = 0;
  std::int32_t m_after = 0;
  // The index fields and field 1 of the record the view stands on, to find it again.
  std::vector<TFieldValue> m_currentKey;
  double m_currentIndex = 0;
};

// A range further restricted by a lower and an upper record: the records whose first n
// index fields lie between those of the two (both included), n being the range's key
// field count.
class TDateView : public TRangeCursor {
public:
  TDateView(TRangeCursor& range, TDbRecord& lower, TDbRecord& upper);
  ~TDateView() override;

  // New bounds; the view is recomputed at its next move.
  TDbStatus SetBounds(TDbRecord& lower, TDbRecord& upper);

protected:
  void ComputeBounds() override;

private:
  std::unique_ptr<TDbRecord> m_lower;
  std::unique_ptr<TDbRecord> m_upper;
};

// The records of another view (a range or a date view) whose `filterFields` each lie
// between the values of a lower and an upper record (both included): texts compared as
// texts (by their bytes), shorts, numbers and dates as values. Next and Prev skip the
// records that fail the test.
class TFilteredView : public TRangeCursor {
public:
  TFilteredView(TRangeCursor& source, TDbRecord& lower, TDbRecord& upper,
                std::vector<int> filterFields);
  ~TFilteredView() override;

  TDbStatus SetFilter(TDbRecord& lower, TDbRecord& upper);

protected:
  void ComputeBounds() override;
  bool Accepts(TDbRecord& row) override;
  bool Stale() override;

private:
  TRangeCursor* m_source;
  bool m_broken = false;  // a filter that could not be read shows nothing
  std::vector<int> m_filterFields;
  std::vector<TFieldValue> m_low;
  std::vector<TFieldValue> m_high;
};

}  // namespace store
