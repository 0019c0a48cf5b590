/*
 * Walks, reads, changes and searches one table through an engine handle, and keeps its own state
 * beside the engine's position: before the first record, on a record, in the gap a deletion left,
 * or behind the last. The engine knows no such in-between places, so the methods translate the
 * state into engine moves at the moment they need them. Operations on an open cursor begin with
 * Check, which repairs a lost index after a reload, and leave their result in the cursor's status.
 * Raw bytes and records with bound members pass through the cursor's own record m_record, whose
 * contents last only until the next such call. The session keeps a list of its cursors: Open
 * enters this one, Close removes it, and SessionClosing cuts the tie from the session's side.
 */
#include "store/db_cursor.h"

#include <algorithm>
#include <new>
#include <vector>

#include "store/db_engine.h"

namespace store {

namespace {

// Tells TDbCursor::Write which engine call to make.
enum Write { kAppend, kInsert, kUpdate };

}  // namespace

TDbCursor::TDbCursor() = default;

TDbCursor::~TDbCursor() {
  // A cursor whose session ended first was marked closed by SessionClosing, so nothing is called
  // on the vanished session here.
  if (m_open) Close();
}

engine::TEngine* TDbCursor::Core() const {
  return m_session != nullptr ? m_session->Core() : nullptr;
}

// Changes neither the status nor the index, so it can also be used on a cursor that is only looked
// at, as Search(const TDbCursor&) does.
TDbStatus TDbCursor::CheckOpen() const {
  if (!m_open || m_session == nullptr || Core() == nullptr) return kDbCursorNotOpen;
  return kDbOk;
}

// Costs one comparison while the engine's reload count stands still. After a reload a secondary
// index may be gone; it is then added again from the fields and mode remembered by Open. On
// failure the old count stays, so the next call tries again.
TDbStatus TDbCursor::Check() {
  if (const TDbStatus s = CheckOpen(); s != kDbOk) return s;
  engine::TEngine& core = *Core();
  if (core.ReloadCount() == m_seenReloads) return kDbOk;
  if (m_indexId != 0 && !m_indexFields.empty() &&
      core.PXKeyQuery(m_name, m_indexId, nullptr, nullptr, nullptr) == engine::kIndexNotFound) {
    // The engine keeps the handle but falls back to the primary order: without the index
    // every position and search of the cursor would be wrong.
    const TDbStatus added = core.PXKeyAdd(m_name, m_indexFields, m_indexMode);
    if (added != kDbOk) return added;
    // PXKeyAdd is not told a number, so this asks whether the index really came back under the one
    // the cursor uses.
    if (core.PXKeyQuery(m_name, m_indexId, nullptr, nullptr, nullptr) != kDbOk) {
      return engine::kIndexNotFound;
    }
  }
  // Read only now: putting the index back may itself have reloaded the table.
  m_seenReloads = core.ReloadCount();
  return kDbOk;
}

// Everything that can fail before the record is attached works on local variables, so a failed
// Open leaves the cursor's table, fields and state untouched.
TDbStatus TDbCursor::Open(TDbEngine& session, std::string_view name, int indexId,
                          bool saveEveryChange) {
  if (m_open) return SetStatus(kDbCursorOpen);
  if (!session.IsOpen() || session.Core() == nullptr) return SetStatus(kDbSessionNotOpen);
  engine::TEngine& core = *session.Core();
  engine::TEngine::TableHandle handle = 0;
  TDbStatus status = core.PXTblOpen(name, &handle, indexId, saveEveryChange);
  if (status != kDbOk) return SetStatus(status);
  // Read the field definitions; any failure closes the engine table again.
  std::vector<TFieldDef> fields;
  int count = 0;
  status = core.PXRecNFlds(handle, &count);
  // The engine numbers fields from 1; the first failure ends the loop through its condition and
  // falls through to the common clean-up below.
  for (int f = 1; status == kDbOk && f <= count; ++f) {
    std::string fieldName;
    std::string letters;
    status = core.PXFldName(handle, f, &fieldName);
    if (status == kDbOk) status = core.PXFldType(handle, f, &letters);
    if (status == kDbOk) {
      auto def = FieldFromLetters(static_cast<std::int16_t>(f), fieldName, letters);
      if (!def) {
        status = kDbUnknownFieldType;
      } else {
        fields.push_back(*def);
      }
    }
  }
  std::unique_ptr<TDbRecord> own;
  if (status == kDbOk) {
    // The nothrow form turns a lack of memory into a status, so the engine table opened above is
    // still closed.
    own.reset(new (std::nothrow) TDbRecord());
    if (!own) status = kDbOutOfMemory;
  }
  if (status != kDbOk) {
    core.PXTblClose(handle);
    return SetStatus(status);
  }
  m_session = &session;
  m_handle = handle;
  // Kept for Check, which asks for the index by table name, and for Clone, which opens the table
  // again.
  m_name = std::string(name.substr(0, 32));
  m_indexId = indexId;
  m_indexFields.clear();
  m_indexMode = 0;
  // Index 0 is the primary order and needs no repair. If the definition cannot be read, the list
  // stays empty and Check leaves the index alone.
  if (indexId != 0 &&
      core.PXKeyQuery(name, indexId, nullptr, &m_indexFields, &m_indexMode) != kDbOk) {
    m_indexFields.clear();
  }
  m_seenReloads = core.ReloadCount();
  m_saveEveryChange = saveEveryChange;
  m_fields = std::move(fields);
  // Set before the record is attached: if that fails, Close has to find an open cursor to undo the
  // registration and the engine handle.
  m_open = true;
  m_state = TCursorState::kBeforeFirst;
  session.AddCursor(this);
  m_record = std::move(own);
  status = m_record->AttachTo(*this);
  if (status != kDbOk) {
    Close();
    // Close has put its own result into the status, so the cause of the failure is set again.
    return SetStatus(status);
  }
  return SetStatus(kDbOk);
}

TDbStatus TDbCursor::Close() {
  if (!m_open) return SetStatus(kDbCursorNotOpen);
  // Works on a copy, since RemoveRecord erases from m_records and would upset a loop over the list
  // itself.
  std::vector<TDbRecord*> records = m_records;
  for (TDbRecord* record : records) record->Detach();
  m_records.clear();
  TDbStatus status = kDbOk;
  if (Core() != nullptr) status = Core()->PXTblClose(m_handle);
  // If the engine refuses to close, the cursor stays open and registered with its handle, so Close
  // can be called again. Without an engine there is no handle to give back, and the cursor is
  // simply cleared.
  if (status == kDbOk || Core() == nullptr) {
    if (m_session != nullptr) m_session->RemoveCursor(this);
    m_open = false;
    m_state = TCursorState::kBehindLast;
    m_record.reset();
    m_fields.clear();
    m_handle = 0;
  }
  return SetStatus(status);
}

// Lets go without calling the engine or RemoveCursor. The loop runs over the live list, so
// ForgetCursor must not come back through RemoveRecord.
void TDbCursor::SessionClosing() {
  for (TDbRecord* record : m_records) record->ForgetCursor();
  m_records.clear();
  m_record.reset();
  m_open = false;
  m_session = nullptr;
  m_handle = 0;
  m_state = TCursorState::kBehindLast;
}

// A record that is not in the list changes nothing.
void TDbCursor::RemoveRecord(TDbRecord* record) {
  m_records.erase(std::remove(m_records.begin(), m_records.end(), record), m_records.end());
}

// The sum of the field widths: fields of 8, 2 and 25 bytes give 35.
std::size_t TDbCursor::RecordSize() const {
  std::size_t size = 0;
  for (const TFieldDef& f : m_fields) size += static_cast<std::size_t>(RecordBytes(f));
  return size;
}

// A record without bound members brings its own engine buffer and must be attached. One with
// members has its values written into the buffer of m_record, overwriting what was there. `buffer`
// is set even when WriteInto answers that a text was cut, which Write relies on.
TDbStatus TDbCursor::BufferFor(TDbRecord& record, engine::TEngine::RecordHandle* buffer) {
  if (!record.HasMembers()) {
    if (!record.IsAttached()) return kDbNoBuffer;
    *buffer = record.Handle();
    return kDbOk;
  }
  *buffer = m_record->Handle();
  return record.WriteInto(*this, *buffer);
}

// Common path of the six write methods: fill a buffer, make the engine call, and stand on the
// written record. A null `record` means that the raw bytes are the source.
TDbStatus TDbCursor::Write(TDbRecord* record, const void* raw, std::size_t size, int what) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  engine::TEngine& core = *Core();
  if (what == kUpdate && m_state != TCursorState::kOnRecord) return SetStatus(kDbNotOnRecord);
  engine::TEngine::RecordHandle buffer = 0;
  TDbStatus status = kDbOk;
  if (record != nullptr) {
    status = BufferFor(*record, &buffer);
  } else {
    buffer = m_record->Handle();
    status = core.PXRawPut(buffer, raw, size);
  }
  // A text cut to its field's length is written cut, and the write still goes out; it
  // then answers 117 instead of 0, so the caller learns that the text did not fit.
  const bool cut = status == kDbBufferTooSmall;
  if (cut) status = kDbOk;
  if (status != kDbOk) return SetStatus(status);
  switch (what) {
    case kAppend:
      status = core.PXRecAppend(m_handle, buffer);
      break;
    case kInsert: {
      std::int32_t count = 0;
      core.PXTblNRecs(m_handle, &count);
      // GotoBegin changes only the state, so the engine may still stand anywhere. It is moved to
      // the first record because PXRecInsert works from the engine's own position; an empty table
      // has no record to move to.
      if (m_state == TCursorState::kBeforeFirst && count > 0) core.PXRecFirst(m_handle);
      // Behind the last record there is nothing to insert in front of, so the record is appended.
      // In a gap the engine already stands on the record after it, which is the right place.
      status = m_state == TCursorState::kBehindLast ? core.PXRecAppend(m_handle, buffer)
                                                    : core.PXRecInsert(m_handle, buffer);
      break;
    }
    default:
      status = core.PXRecUpdate(m_handle, buffer);
      break;
  }
  if (status != kDbOk) return SetStatus(status);
  m_state = TCursorState::kOnRecord;
  return SetStatus(cut ? kDbBufferTooSmall : kDbOk);
}

TDbStatus TDbCursor::Append(TDbRecord& record) {
  return Write(&record, nullptr, 0, kAppend);
}
TDbStatus TDbCursor::AppendRaw(const void* bytes, std::size_t size) {
  return Write(nullptr, bytes, size, kAppend);
}
TDbStatus TDbCursor::Insert(TDbRecord& record) {
  return Write(&record, nullptr, 0, kInsert);
}
TDbStatus TDbCursor::InsertRaw(const void* bytes, std::size_t size) {
  return Write(nullptr, bytes, size, kInsert);
}
TDbStatus TDbCursor::Update(TDbRecord& record) {
  return Write(&record, nullptr, 0, kUpdate);
}
TDbStatus TDbCursor::UpdateRaw(const void* bytes, std::size_t size) {
  return Write(nullptr, bytes, size, kUpdate);
}

// The position after a deletion depends on whether a record follows. Of 5 records, deleting number
// 5 leaves the cursor behind the last; deleting number 3 leaves it in the gap, with the engine on
// the former number 4.
TDbStatus TDbCursor::Delete() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  if (m_state != TCursorState::kOnRecord) return SetStatus(kDbNotOnRecord);
  engine::TEngine& core = *Core();
  std::int32_t number = 0;
  std::int32_t count = 0;
  // Number and count are read beforehand, as the deletion changes what both would answer.
  TDbStatus status = core.PXRecNum(m_handle, &number);
  if (status == kDbOk) status = core.PXTblNRecs(m_handle, &count);
  if (status == kDbOk) status = core.PXRecDelete(m_handle);
  if (status == kDbOk) {
    m_state = number == count ? TCursorState::kBehindLast : TCursorState::kInGap;
  }
  return SetStatus(status);
}

// Moves only the cursor's state, not the engine; the next Next, Insert or Search turns it into an
// engine position.
TDbStatus TDbCursor::GotoBegin() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  m_state = TCursorState::kBeforeFirst;
  return SetStatus(kDbOk);
}

TDbStatus TDbCursor::GotoEnd() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  m_state = TCursorState::kBehindLast;
  return SetStatus(kDbOk);
}

// Goes to the following record. When the engine finds none, the state is not changed: a cursor on
// the last record still counts as being on it, and the loop of a caller ends by the status.
TDbStatus TDbCursor::Next() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  TDbStatus status = kDbOk;
  switch (m_state) {
    case TCursorState::kBeforeFirst:
      status = Core()->PXRecFirst(m_handle);
      break;
    case TCursorState::kBehindLast:
      return SetStatus(kDbEndOfTable);
    // Another step here would skip a record: with number 3 of 5 deleted, the engine is already on
    // the former number 4.
    case TCursorState::kInGap:
      break;  // the engine already stands on the next record
    case TCursorState::kOnRecord:
      status = Core()->PXRecNext(m_handle);
      break;
  }
  if (status == kDbOk) m_state = TCursorState::kOnRecord;
  return SetStatus(status);
}

TDbStatus TDbCursor::Prev() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  TDbStatus status = kDbOk;
  switch (m_state) {
    case TCursorState::kBeforeFirst:
      return SetStatus(kDbStartOfTable);
    case TCursorState::kBehindLast:
      status = Core()->PXRecLast(m_handle);
      break;
    // Covers the gap too: the engine stands on the record after it, so one step back reaches the
    // record before it. With number 3 of 5 deleted, that is number 2.
    default:
      status = Core()->PXRecPrev(m_handle);
      break;
  }
  if (status == kDbOk) m_state = TCursorState::kOnRecord;
  return SetStatus(status);
}

// Allowed from every state, since the number alone decides the target; on failure the old state
// stays.
TDbStatus TDbCursor::GotoRecord(std::int32_t number) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  const TDbStatus status = Core()->PXRecGoto(m_handle, number);
  if (status == kDbOk) m_state = TCursorState::kOnRecord;
  return SetStatus(status);
}

// 0 stands for failure, and the status tells the reason. In a gap the number is refused, as the
// engine would give that of the following record.
std::int32_t TDbCursor::RecordNumber() {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return 0;
  }
  if (m_state != TCursorState::kOnRecord) {
    SetStatus(kDbNotOnRecord);
    return 0;
  }
  std::int32_t number = 0;
  if (SetStatus(Core()->PXRecNum(m_handle, &number)) != kDbOk) return 0;
  return number;
}

// 0 can mean an empty table or a failure; only the status tells them apart. The cursor need not be
// on a record.
std::int32_t TDbCursor::RecordCount() {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return 0;
  }
  std::int32_t count = 0;
  if (SetStatus(Core()->PXTblNRecs(m_handle, &count)) != kDbOk) return 0;
  return count;
}

TDbStatus TDbCursor::Read(TDbRecord& record) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  if (m_state != TCursorState::kOnRecord) return SetStatus(kDbNotOnRecord);
  engine::TEngine& core = *Core();
  // A record without members is filled directly in its own buffer. One with members is read into
  // m_record first, and ReadFrom then takes its values from there.
  if (!record.HasMembers()) {
    if (!record.IsAttached()) return SetStatus(kDbNoBuffer);
    const TDbStatus status = core.PXRecGet(m_handle, record.Handle());
    // The blobs held so far belong to the former contents; they are dropped only once the new
    // record has really been read.
    if (status == kDbOk) record.m_blobs.clear();
    return SetStatus(status);
  }
  TDbStatus status = core.PXRecGet(m_handle, m_record->Handle());
  if (status == kDbOk) status = record.ReadFrom(*this, m_record->Handle());
  return SetStatus(status);
}

// Takes the detour over m_record because PXRawGet copies out of a record buffer, not out of the
// table.
TDbStatus TDbCursor::ReadRaw(void* bytes, std::size_t size) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  if (m_state != TCursorState::kOnRecord) return SetStatus(kDbNotOnRecord);
  TDbStatus status = Core()->PXRecGet(m_handle, m_record->Handle());
  if (status == kDbOk) status = Core()->PXRawGet(m_record->Handle(), bytes, size);
  return SetStatus(status);
}

TDbStatus TDbCursor::LockTable(int mode) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  return SetStatus(Core()->PXNetTblLock(m_handle, mode));
}

TDbStatus TDbCursor::UnlockTable(int mode) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  return SetStatus(Core()->PXNetTblUnlock(m_handle, mode));
}

// A handle of 0 means that no lock was taken. A valid one is kept by the caller, as UnlockRecord
// needs it.
engine::TEngine::LockHandle TDbCursor::LockRecord() {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return 0;
  }
  if (m_state != TCursorState::kOnRecord) {
    SetStatus(kDbNotOnRecord);
    return 0;
  }
  engine::TEngine::LockHandle lock = 0;
  if (SetStatus(Core()->PXNetRecLock(m_handle, &lock)) != kDbOk) return 0;
  return lock;
}

// Asks for no current record: the handle names the lock, so the cursor may have moved on since
// LockRecord.
TDbStatus TDbCursor::UnlockRecord(engine::TEngine::LockHandle lock) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  return SetStatus(Core()->PXNetRecUnlock(m_handle, lock));
}

// False also comes back when the question could not be asked, so the status must be looked at
// before relying on it.
bool TDbCursor::IsRecordLocked() {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return false;
  }
  if (m_state != TCursorState::kOnRecord) {
    SetStatus(kDbNotOnRecord);
    return false;
  }
  bool locked = false;
  SetStatus(Core()->PXNetRecLocked(m_handle, &locked));
  return locked;
}

// As with IsRecordLocked, false may also mean a failure. The question concerns the table, so it
// can be asked in every state.
bool TDbCursor::TableChanged() {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return false;
  }
  bool changed = false;
  SetStatus(Core()->PXNetTblChanged(m_handle, &changed));
  return changed;
}

// Leaves the cursor's state as it is. Should the refresh raise the reload count, the next call's
// Check sees to the index.
TDbStatus TDbCursor::Refresh() {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  return SetStatus(Core()->PXNetTblRefresh(m_handle));
}

// Opens the same table a second time with the same index and save mode, so the clone has its own
// handle and moves independently. The clone is destroyed, and with it closed, if taking over the
// position fails.
std::unique_ptr<TDbCursor> TDbCursor::Clone(bool keepPosition) {
  if (const TDbStatus s = Check(); s != kDbOk) {
    SetStatus(s);
    return nullptr;
  }
  std::unique_ptr<TDbCursor> clone(new (std::nothrow) TDbCursor());
  if (!clone) {
    SetStatus(kDbOutOfMemory);
    return nullptr;
  }
  TDbStatus status = clone->Open(*m_session, m_name, m_indexId, m_saveEveryChange);
  if (status != kDbOk) {
    SetStatus(status);
    return nullptr;
  }
  if (keepPosition && m_state == TCursorState::kOnRecord) {
    const std::int32_t number = RecordNumber();
    // RecordNumber answers 0 on failure, so its status is tested before the number is used.
    status = m_status == kDbOk ? clone->GotoRecord(number) : m_status;
  } else {
    // The clone's engine position follows this cursor's, so that a gap or a record
    // taken over leads to the same records.
    if (m_state == TCursorState::kOnRecord || m_state == TCursorState::kInGap) {
      Core()->PXRecGotoSame(clone->m_handle, m_handle);
    }
    clone->m_state = m_state;
  }
  if (status != kDbOk) {
    SetStatus(status);
    return nullptr;
  }
  SetStatus(kDbOk);
  return clone;
}

// Looks for the values held in `record`. Unlike Write, it gives up when a text had to be cut to
// its field, since the search would run with a different value.
TDbStatus TDbCursor::Search(TDbRecord& record, int mode, int keyFieldCount) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  engine::TEngine& core = *Core();
  engine::TEngine::RecordHandle buffer = 0;
  TDbStatus status = BufferFor(record, &buffer);
  if (status != kDbOk) return SetStatus(status);
  // Before the first record nothing has been passed yet, so the next match is the first one;
  // otherwise the engine would go on from wherever it last stood.
  if (mode == engine::kSearchNext && m_state == TCursorState::kBeforeFirst) {
    mode = engine::kSearchFirst;
  }
  // Puts the engine where the state says the cursor is, at the end, so that a search for the next
  // match does not start from an older position.
  if (m_state == TCursorState::kBehindLast) {
    status = core.PXRecLast(m_handle);
    if (status != kDbOk) return SetStatus(status);
  }
  status = m_indexId == 0 ? core.PXSrchKey(m_handle, buffer, keyFieldCount, mode)
                          : core.PXSrchFld(m_handle, buffer, m_indexId, mode, keyFieldCount);
  // A closest search leaves the engine on a record even without an exact match. Looking for 15
  // among 10, 20 and 30, the cursor is then on a record and can be read, while the status still
  // says kDbRecordNotFound.
  if (status == kDbOk || (mode == engine::kClosestRecord && status == kDbRecordNotFound)) {
    m_state = TCursorState::kOnRecord;
  }
  return SetStatus(status);
}

// Takes over the position of another cursor through the engine, without comparing keys. `other`
// must be on a record, because in a gap its engine position belongs to the following one; neither
// its state nor its status is changed.
TDbStatus TDbCursor::Search(const TDbCursor& other) {
  if (const TDbStatus s = Check(); s != kDbOk) return SetStatus(s);
  if (other.CheckOpen() != kDbOk) return SetStatus(kDbCursorNotOpen);
  if (other.m_state != TCursorState::kOnRecord) return SetStatus(kDbNotOnRecord);
  const TDbStatus status = Core()->PXRecGotoSame(m_handle, other.m_handle);
  if (status == kDbOk) m_state = TCursorState::kOnRecord;
  return SetStatus(status);
}

}  // namespace store
