#include "store/db_table.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

namespace {

constexpr std::int32_t kHighestKey = std::numeric_limits<std::int32_t>::max();

}  // namespace

bool TDbTable::FindNextKey(TDbCursor& cursor) {
  // Normally the last record of the primary order holds the highest key and the next one
  // follows it. A highest key at the limit, beyond it, infinite or not a whole number
  // (written by another program or a repair) has no usable successor: then the walk goes
  // down the keys to the first gap that holds a whole number, so new records can still be
  // stored. `above` is the key of the record above the one looked at.
  m_nextKey = 0;
  if (const engine::TEngine* core = m_session->Core()) m_nextKeyReloads = core->ReloadCount();
  TDbRecord record;
  if (SetStatus(record.AttachTo(cursor)) != kDbOk) return false;
  const double none = std::numeric_limits<double>::infinity();
  double above = none;
  double next = 0;  // 0: every whole number from 1 to the limit is taken
  cursor.GotoEnd();
  for (;;) {
    const TDbStatus moved = cursor.Prev();
    if (moved == kDbStartOfTable || moved == kDbEndOfTable) {
      if (1 < above) next = 1;
      break;
    }
    double key = 0;
    if (moved != kDbOk || cursor.Read(record) != kDbOk || record.GetDouble(1, &key) != kDbOk) {
      SetStatus(cursor.Status() != kDbOk ? cursor.Status() : record.Status());
      record.Detach();
      return false;
    }
    if (std::isnan(key)) continue;
    const double candidate = std::max(std::floor(key) + 1, 1.0);
    if (candidate <= kHighestKey && candidate < above) {
      next = candidate;
      break;
    }
    above = key;
  }
  record.Detach();
  SetStatus(kDbOk);
  m_nextKey = static_cast<std::int32_t>(next);
  m_nextKeyInGap = above != none;
  return m_nextKey != 0;
}

std::string TDbTable::NoFreeKeyText() const {
  return "Tabelle " + m_name + ": kein freier Schlüssel für einen neuen Satz";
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
    if (!FindNextKey(*cursor)) {
      RuntimeError(kRuntimeTableUnusable,
                   m_status != kDbOk ? m_name + ": " + DbErrorText(m_status) : NoFreeKeyText());
    }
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
  CatchUpWithReload();
  // 0: the last look found no free key, or failed; look again.
  if (m_nextKey == 0 && !FindNextKey(*m_cursor)) {
    if (m_status == kDbOk) SetStatus(engine::kKeyViolation);
    return 0;
  }
  const std::int32_t key = m_nextKey;
  TDbStatus status = record.PutDouble(1, key);
  if (status == kDbOk) status = m_cursor->Append(record);
  // 117: stored with a text cut to its field; the status stays for the caller to see.
  if (status != kDbOk && status != kDbBufferTooSmall) {
    SetStatus(status);
    return 0;
  }
  ++m_changeCounter;
  if (key < kHighestKey && !m_nextKeyInGap) {
    ++m_nextKey;
  } else {
    // The key after this one may be taken or beyond the limit: look again, then put the
    // cursor back on the record just stored.
    FindNextKey(*m_cursor);
    FindKey(key);
  }
  SetStatus(status);
  return key;
}

void TDbTable::CatchUpWithReload() {
  const engine::TEngine* core = m_session->Core();
  if (!m_cursor || core == nullptr || core->ReloadCount() == m_nextKeyReloads) return;
  // The rows went back to the file's: views recompute.
  ++m_changeCounter;
  TDbCursor cursor;
  if (SetStatus(cursor.Open(*m_session, m_name, 0, true)) != kDbOk) {
    // AppendWithNewKey looks again on the table's cursor.
    m_nextKey = 0;
    return;
  }
  FindNextKey(cursor);
}

std::int32_t TDbTable::NextKey() {
  CatchUpWithReload();
  return m_nextKey;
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
  const TDbStatus status = SetStatus(m_cursor->Update(record));
  if (status != kDbOk && status != kDbBufferTooSmall) return false;  // 117: stored cut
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
