#include "store/db_table.h"

#include <cmath>
#include <new>

#include "store/db_engine.h"
#include "store/runtime_error.h"

namespace store {

TDbTable::TDbTable(TDbEngine& session, std::string name)
    : m_name(std::move(name)), m_session(&session) {}

TDbTable::~TDbTable() {
  if (m_openCount > 0) {
    CloseExtras();
    m_cursor.reset();
    m_openCount = 0;
  }
}

bool TDbTable::Acquire() {
  if (m_openCount == 0) {
    std::unique_ptr<TDbCursor> cursor(new (std::nothrow) TDbCursor());
    if (!cursor) {
      SetStatus(kDbOutOfMemory);
      RuntimeError(kRuntimeTableUnusable, m_name + ": " + DbErrorText(kDbOutOfMemory));
    }
    if (SetStatus(cursor->Open(*m_session, m_name, 0, true)) != kDbOk) {
      RuntimeError(kRuntimeTableUnusable,
                   m_name + ": " + DbErrorText(m_status) + " " + m_session->LastErrorDetail());
    }
    // The highest key lies on the last record of the primary order.
    std::int32_t highest = 0;
    TDbRecord record;
    record.AttachTo(*cursor);
    cursor->GotoEnd();
    if (cursor->Prev() == kDbOk) {
      double key = 0;
      if (cursor->Read(record) != kDbOk || record.GetDouble(1, &key) != kDbOk) {
        SetStatus(cursor->Status() != kDbOk ? cursor->Status() : record.Status());
        RuntimeError(kRuntimeTableUnusable, m_name + ": " + DbErrorText(m_status));
      }
      if (std::isfinite(key) && key > 0 && key < 2147483647.0) {
        highest = static_cast<std::int32_t>(std::llround(key));
      }
    } else if (cursor->Status() != kDbEndOfTable && cursor->Status() != kDbStartOfTable) {
      SetStatus(cursor->Status());
      RuntimeError(kRuntimeTableUnusable, m_name + ": " + DbErrorText(m_status));
    }
    record.Detach();
    m_nextKey = highest + 1;
    m_cursor = std::move(cursor);
    m_cursor->GotoBegin();
    m_openCount = 1;
    if (!OpenExtras()) {
      m_openCount = 0;
      m_cursor.reset();
      return false;
    }
    SetStatus(kDbOk);
    return true;
  }
  ++m_openCount;
  SetStatus(kDbOk);
  return true;
}

void TDbTable::Release() {
  if (m_openCount == 0) return;
  if (--m_openCount == 0) {
    CloseExtras();
    if (m_cursor) SetStatus(m_cursor->Close());
    m_cursor.reset();
  }
}

void TDbTable::ReleaseAll() {
  while (m_openCount > 0) Release();
}

std::int32_t TDbTable::AppendWithNewKey(TDbRecord& record) {
  if (!m_cursor) {
    SetStatus(kDbCursorNotOpen);
    return 0;
  }
  const std::int32_t key = m_nextKey;
  TDbStatus status = record.PutDouble(1, key);
  if (status == kDbOk) status = m_cursor->Append(record);
  if (SetStatus(status) != kDbOk) return 0;
  ++m_nextKey;
  ++m_changeCounter;
  return key;
}

bool TDbTable::FindKey(std::int32_t key) {
  if (!m_cursor) {
    SetStatus(kDbCursorNotOpen);
    return false;
  }
  TDbRecord* own = m_cursor->OwnRecord();
  TDbStatus status = own->Clear();
  if (status == kDbOk) status = own->PutDouble(1, key);
  if (status == kDbOk) status = m_cursor->Search(*own, 0, 1);
  return SetStatus(status) == kDbOk;
}

bool TDbTable::ReadByKey(std::int32_t key, TDbRecord& record) {
  if (!FindKey(key)) return false;
  return SetStatus(m_cursor->Read(record)) == kDbOk;
}

bool TDbTable::Update(TDbRecord& record) {
  if (!m_cursor) {
    SetStatus(kDbCursorNotOpen);
    return false;
  }
  std::int32_t key = 0;
  if (SetStatus(record.GetLong(1, &key)) != kDbOk) return false;
  if (!FindKey(key)) return false;
  if (SetStatus(m_cursor->Update(record)) != kDbOk) return false;
  ++m_changeCounter;
  return true;
}

bool TDbTable::DeleteByKey(std::int32_t key) {
  if (!FindKey(key)) return false;
  if (SetStatus(m_cursor->Delete()) != kDbOk) return false;
  ++m_changeCounter;
  return true;
}

}  // namespace store
