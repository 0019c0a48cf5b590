#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"
#include "store/db_record.h"
#include "store/db_status.h"
#include "store/field_def.h"

namespace store {

class TDbEngine;

// Where a cursor stands.
enum class TCursorState : std::uint8_t {
  kOnRecord = 0,
  kBeforeFirst = 1,
  kBehindLast = 2,
  kInGap = 3,  // on the gap a deleted record left; the engine stands on the next record
};

// One open table of a session, in the order of one index, with a defined position:
//
//   operation          before first (1)      behind last (2)      in gap (3)        on record (0)
//   Next               engine first -> 0     101                  -> 0, status 0    engine next
//   Prev               102                   engine last -> 0     engine previous   engine previous
//   GotoBegin / End    -> 1 / -> 2 in every state
//   GotoRecord(n)      engine goto; -> 0 on success, in every state
//   Read, Update, Delete, RecordNumber, LockRecord, IsRecordLocked: 410 unless on a record
//
// A failing engine call leaves the state as it was. Writing a record of a record class
// first copies its members into the cursor's own buffer; a generic record is written
// from its own buffer. A member text longer than its field is written cut to the field's
// length and the write answers 117 (the record is stored all the same). Delete leaves the cursor
// behind the end when it deleted the last record, else in the gap.
class TDbCursor {
public:
  TDbCursor();
  virtual ~TDbCursor();
  TDbCursor(const TDbCursor&) = delete;
  TDbCursor& operator=(const TDbCursor&) = delete;

  // 405 when open, 404 when the session is not open. A new cursor stands before the
  // first record.
  TDbStatus Open(TDbEngine& session, std::string_view name, int indexId = 0,
                 bool saveEveryChange = true);
  TDbStatus Close();

  TDbStatus Append(TDbRecord& record);
  TDbStatus AppendRaw(const void* bytes, std::size_t size);
  TDbStatus Insert(TDbRecord& record);
  TDbStatus InsertRaw(const void* bytes, std::size_t size);
  TDbStatus Update(TDbRecord& record);
  TDbStatus UpdateRaw(const void* bytes, std::size_t size);
  TDbStatus Delete();

  TDbStatus GotoBegin();
  TDbStatus GotoEnd();
  TDbStatus Next();
  TDbStatus Prev();
  TDbStatus GotoRecord(std::int32_t number);
  // 0 (with the status in Status()) when there is none.
  std::int32_t RecordNumber();
  std::int32_t RecordCount();

  TDbStatus Read(TDbRecord& record);
  TDbStatus ReadRaw(void* bytes, std::size_t size);
  std::size_t RecordSize() const;

  TDbStatus LockTable(int mode);
  TDbStatus UnlockTable(int mode);
  // The lock handle, 0 on failure.
  engine::TEngine::LockHandle LockRecord();
  TDbStatus UnlockRecord(engine::TEngine::LockHandle lock);
  bool IsRecordLocked();
  bool TableChanged();
  TDbStatus Refresh();

  // A second cursor on the same table, index and save flag. With keepPosition and this
  // cursor on a record, the clone goes to the same record number; otherwise it takes
  // over this cursor's state. nullptr (and status 40 or the engine's) on failure.
  std::unique_ptr<TDbCursor> Clone(bool keepPosition);

  // Searches this cursor's index (a secondary one), or else the first keyFieldCount
  // primary key fields, for the record's values. Modes 0 first match, 1 next match, 2
  // closest record. Mode 1 before the first record becomes mode 0; behind the last
  // record the cursor first goes to the last one. Afterwards the cursor stands on a
  // record when the search succeeded, or when mode 2 reported 89 (the closest record).
  TDbStatus Search(TDbRecord& record, int mode, int keyFieldCount);
  // Puts this cursor on the record `other` (a cursor on the same table) stands on.
  TDbStatus Search(const TDbCursor& other);

  TDbStatus Status() const { return m_status; }
  bool IsOpen() const { return m_open; }
  const std::string& TableName() const { return m_name; }
  engine::TEngine::TableHandle Handle() const { return m_handle; }
  TCursorState State() const { return m_state; }
  int IndexId() const { return m_indexId; }
  bool SaveEveryChange() const { return m_saveEveryChange; }
  int FieldCount() const { return static_cast<int>(m_fields.size()); }
  const std::vector<TFieldDef>& FieldDefs() const { return m_fields; }
  // The cursor's own generic record (attached while the cursor is open).
  TDbRecord* OwnRecord() const { return m_record.get(); }
  TDbEngine* Session() const { return m_session; }
  engine::TEngine* Core() const;

private:
  friend class TDbRecord;
  friend class TDbEngine;
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    return status;
  }
  // kDbCursorNotOpen unless open on a live session.
  TDbStatus CheckOpen() const;
  // CheckOpen, and after the engine read the table anew (a rollback): puts back the
  // cursor's index when the rollback took it out of the table (it was added in the
  // rolled-back step), so the cursor keeps its order as on a freshly opened table.
  TDbStatus Check();
  // 117 when a member text was cut on its way into the buffer (the buffer is filled).
  TDbStatus BufferFor(TDbRecord& record, engine::TEngine::RecordHandle* buffer);
  TDbStatus Write(TDbRecord* record, const void* raw, std::size_t size, int what);
  void AddRecord(TDbRecord* record) { m_records.push_back(record); }
  void RemoveRecord(TDbRecord* record);
  // Closes the engine table after the session went away first.
  void SessionClosing();

  std::unique_ptr<TDbRecord> m_record;
  TDbStatus m_status = kDbOk;
  bool m_open = false;
  std::string m_name;
  engine::TEngine::TableHandle m_handle = 0;
  TCursorState m_state = TCursorState::kBehindLast;
  TDbEngine* m_session = nullptr;
  int m_indexId = 0;
  // The fields and mode of the index m_indexId (empty for the primary index), to put it
  // back after a rollback.
  std::vector<int> m_indexFields;
  int m_indexMode = 0;
  std::uint64_t m_seenReloads = 0;  // the engine's ReloadCount when last checked
  bool m_saveEveryChange = true;
  std::vector<TDbRecord*> m_records;
  std::vector<TFieldDef> m_fields;
};

}  // namespace store
