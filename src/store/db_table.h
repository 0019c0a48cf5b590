#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "store/db_cursor.h"
#include "store/db_record.h"
#include "store/db_status.h"

namespace store {

class TDbEngine;

// One of the program's tables. It opens its cursor (on the primary index) at the first
// Acquire and closes it at the last Release, hands out new keys for field 1 (the
// primary key, a positive whole number whose highest value is on the last record), and
// counts the changes made through it so that views can tell when to recompute.
//
// The last status of every operation is kept here and in LastTableStatus().
class TDbTable {
public:
  // Opens nothing.
  TDbTable(TDbEngine& session, std::string name);
  virtual ~TDbTable();
  TDbTable(const TDbTable&) = delete;
  TDbTable& operator=(const TDbTable&) = delete;

  // The first Acquire opens the cursor, reads the highest key and calls OpenExtras;
  // every Acquire counts. When the cursor cannot be opened or positioned the program
  // stops with a run-time error (RuntimeError, code kRuntimeTableUnusable); a table
  // whose own extras fail (BLZ) answers false instead.
  virtual bool Acquire();
  // The last Release (the count returns to 0) calls CloseExtras and closes the cursor.
  virtual void Release();
  // Releases until the count is 0 (the safety copies and snapshots need the table
  // closed completely).
  void ReleaseAll();
  bool IsOpen() const { return m_openCount > 0; }

  // Puts the next key into field 1 and appends; the key used, or 0 on failure (the
  // counters then stay as they were). The next key follows the highest one; when that is
  // at the limit 2147483647, beyond it or infinite, the next key follows the highest key
  // below it whose successor is free and within the limit. With no free key left the
  // append fails with status 53. A text cut to its field's length is stored cut: the key
  // is answered and the status is 117.
  std::int32_t AppendWithNewKey(TDbRecord& record);
  // Searches the primary key for `key` and reads the record into `record`.
  bool ReadByKey(std::int32_t key, TDbRecord& record);
  // Finds the record with the key in `record`'s field 1 and stores `record` over it
  // (true with status 117 when a text was stored cut).
  bool Update(TDbRecord& record);
  bool DeleteByKey(std::int32_t key);

  const std::string& Name() const { return m_name; }
  std::uint32_t ChangeCounter() const { return m_changeCounter; }
  std::uint16_t OpenCount() const { return m_openCount; }
  // The key the next AppendWithNewKey uses (0: none free). After a rollback (the keys
  // of the rolled-back step are free again) it is looked up anew.
  std::int32_t NextKey();
  // The primary cursor while the table is acquired, else nullptr.
  TDbCursor* Cursor() const { return m_cursor.get(); }
  TDbEngine& Session() const { return *m_session; }
  TDbStatus Status() const { return m_status; }

protected:
  // Table-specific cursors and indexes of the first Acquire and the last Release.
  virtual bool OpenExtras() { return true; }
  virtual void CloseExtras() {}
  // Changes made by derived operations count like the table's own.
  void NoteChange() { ++m_changeCounter; }
  TDbStatus SetStatus(TDbStatus status) {
    m_status = status;
    SetLastTableStatus(status);
    return status;
  }
  // Positions the primary cursor on `key` (mode 0, one key field).
  bool FindKey(std::int32_t key);

private:
  // Sets the next key from the keys on `cursor` (moving it). False with next key 0 and the
  // failing status, or status 0 when every whole number up to the limit is taken.
  bool FindNextKey(TDbCursor& cursor);
  // Looks up the next key again when the engine read its tables anew since it was found
  // (a rollback), on a cursor of its own so that the table's cursor keeps its place.
  void CatchUpWithReload();
  std::string NoFreeKeyText() const;

  std::string m_name;
  std::uint32_t m_changeCounter = 0;
  std::uint16_t m_openCount = 0;
  std::unique_ptr<TDbCursor> m_cursor;
  std::int32_t m_nextKey = 1;   // 0: no free key
  bool m_nextKeyInGap = false;  // the next key lies below another record's key
  // The engine's ReloadCount when the next key was found: a rollback takes back the keys
  // handed out in the rolled-back step, so the next key is looked up again.
  std::uint64_t m_nextKeyReloads = 0;
  TDbEngine* m_session;
  TDbStatus m_status = kDbOk;
};

}  // namespace store
