/*
 * Forwards the session's whole-table operations to the engine core and keeps the list of open
 * cursors, so that closing the session closes them first. Table calls pass through Check, which
 * wants an open session and a started engine, and leave their outcome in m_status, where callers
 * of the bool, int and vector methods find the reason for a failure. Open enters the session in
 * the engine object's private session list; the destructor and SetEngine take it out, so the list
 * keeps no pointer to a destroyed session. The order is: start the engine, Open, work with tables
 * and cursors, Close, and then SetEngine if the engine changes.
 */
#include "store/db_engine.h"

#include <algorithm>

#include "store/db_cursor.h"
#include "store/px_engine.h"

namespace store {

TDbEngine::TDbEngine(TPxEngine* engine) : m_engine(engine) {}

// Close gives up at the first cursor that fails to close, so cursors can still be listed
// afterwards. They are told that the session goes away before m_cursors is destroyed.
TDbEngine::~TDbEngine() {
  if (m_open) Close();
  if (m_engine != nullptr) {
    auto& sessions = m_engine->m_private->sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
  }
  // SessionClosing must not add to or erase from m_cursors, since that would invalidate this
  // loop's iterators.
  for (TDbCursor* cursor : m_cursors) cursor->SessionClosing();
}

// Null without an engine and after EngineGone. The table operations dereference the result
// untested because Check has ruled that out.
engine::TEngine* TDbEngine::Core() const {
  return m_engine != nullptr ? &m_engine->Core() : nullptr;
}

TDbStatus TDbEngine::Open() {
  if (m_open) return SetStatus(kDbSessionOpen);
  if (m_engine == nullptr || !m_engine->Started()) return SetStatus(kDbEngineNotStarted);
  auto& sessions = m_engine->m_private->sessions;
  // Close leaves the session in the list, so a reopened session is already there and must not be
  // entered twice.
  if (std::find(sessions.begin(), sessions.end(), this) == sessions.end()) sessions.push_back(this);
  m_open = true;
  return SetStatus(kDbOk);
}

// Stores the new engine without entering the session in its list; the next Open does that. A null
// engine is accepted here, and Open then answers kDbEngineNotStarted.
TDbStatus TDbEngine::SetEngine(TPxEngine* engine) {
  if (m_open) return SetStatus(kDbSessionOpen);
  if (m_engine != nullptr) {
    auto& sessions = m_engine->m_private->sessions;
    sessions.erase(std::remove(sessions.begin(), sessions.end(), this), sessions.end());
  }
  m_engine = engine;
  return SetStatus(kDbOk);
}

TDbStatus TDbEngine::Close() {
  if (!m_open) return SetStatus(kDbSessionNotOpen);
  // Closing a cursor takes it out of the list.
  while (!m_cursors.empty()) {
    // Taken from the back, so erasing the entry moves no other.
    TDbCursor* cursor = m_cursors.back();
    const TDbStatus status = cursor->Close();
    // The session stays open when a cursor cannot close. Cursors closed before it stay closed, and
    // Close can be called again.
    if (status != kDbOk) return SetStatus(status);
  }
  m_open = false;
  return SetStatus(kDbOk);
}

void TDbEngine::RemoveCursor(TDbCursor* cursor) {
  m_cursors.erase(std::remove(m_cursors.begin(), m_cursors.end(), cursor), m_cursors.end());
}

// Stores a failure in m_status, so callers can return m_status at once. On success m_status keeps
// its old value, so each caller must still set the outcome of its own engine call.
TDbStatus TDbEngine::Check() {
  if (!m_open || m_engine == nullptr) return SetStatus(kDbSessionNotOpen);
  if (!m_engine->Started()) return SetStatus(kDbEngineNotStarted);
  return kDbOk;
}

bool TDbEngine::TableExists(std::string_view name) {
  if (Check() != kDbOk) return false;
  bool exists = false;
  SetStatus(Core()->PXTblExist(name, &exists));
  // False means either no such table or a failed query; Status() tells the two apart.
  return m_status == kDbOk && exists;
}

TDbStatus TDbEngine::CreateTable(std::string_view name, const std::vector<TFieldDef>& fields) {
  if (Check() != kDbOk) return m_status;
  std::vector<std::string> names;
  std::vector<std::string> types;
  for (const TFieldDef& f : fields) {
    const std::string letters = TypeLetters(f);
    // All types are checked before PXTblCreate runs, so a field of unknown type leaves no table
    // behind.
    if (!engine::ParseTypeLetters(letters)) return SetStatus(kDbUnknownFieldType);
    names.push_back(f.name);
    types.push_back(letters);
  }
  return SetStatus(Core()->PXTblCreate(name, static_cast<int>(fields.size()), names, types));
}

TDbStatus TDbEngine::CopyTable(std::string_view from, std::string_view to) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblCopy(from, to));
}

TDbStatus TDbEngine::AppendTable(std::string_view from, std::string_view to) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblAdd(from, to));
}

TDbStatus TDbEngine::RenameTable(std::string_view from, std::string_view to) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblRename(from, to));
}

TDbStatus TDbEngine::EncryptTable(std::string_view name, std::string_view password) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblEncrypt(name, password));
}

TDbStatus TDbEngine::DecryptTable(std::string_view name) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblDecrypt(name));
}

TDbStatus TDbEngine::EmptyTable(std::string_view name) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblEmpty(name));
}

TDbStatus TDbEngine::UpgradeTable(std::string_view name) {
  if (Check() != kDbOk) return m_status;
  engine::TEngine::TableHandle h = 0;
  TDbStatus status = Core()->PXTblOpen(name, &h, 0, true);
  if (status == kDbOk) {
    status = Core()->PXTblUpgrade(h);
    // The table is closed even when the upgrade failed, or the handle would stay open. The
    // upgrade's error wins over one from closing.
    const TDbStatus closed = Core()->PXTblClose(h);
    if (status == kDbOk) status = closed;
  }
  return SetStatus(status);
}

TDbStatus TDbEngine::DeleteTable(std::string_view name) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTblDelete(name));
}

bool TDbEngine::IsProtected(std::string_view name) {
  if (Check() != kDbOk) return false;
  bool isProtected = false;
  SetStatus(Core()->PXTblProtected(name, &isProtected));
  return m_status == kDbOk && isProtected;
}

int TDbEngine::FieldCount(std::string_view name) {
  return static_cast<int>(FieldDefs(name).size());
}

std::vector<TFieldDef> TDbEngine::FieldDefs(std::string_view name) {
  std::vector<TFieldDef> defs;
  if (Check() != kDbOk) return defs;
  std::vector<std::string> names;
  std::vector<std::string> types;
  if (SetStatus(Core()->PXTblInfo(name, &names, &types, nullptr)) != kDbOk) return defs;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Field numbers count from 1, so names[0] becomes field 1.
    auto def = FieldFromLetters(static_cast<std::int16_t>(i + 1), names[i], types[i]);
    if (!def) {
      SetStatus(kDbUnknownFieldType);
      // One unreadable type drops the whole list. A shortened list would break the rule that field
      // n stands at index n - 1.
      return {};
    }
    defs.push_back(*def);
  }
  return defs;
}

int TDbEngine::CreateIndex(std::string_view name, const std::vector<int>& fields, int mode) {
  if (Check() != kDbOk) return 0;
  // The mode is only checked here and not passed on; the one given to AddKeys takes effect.
  // kIndexPrimary is refused.
  if (mode != kIndexSecondary && mode != kIndexMaintained) {
    SetStatus(engine::kInvalidIndex);
    return 0;
  }
  int id = 0;
  if (SetStatus(Core()->PXKeyMap(name, fields, &id)) != kDbOk) return 0;
  return id;
}

TDbStatus TDbEngine::AddKey(std::string_view name, int field, int mode) {
  return AddKeys(name, {field}, mode);
}

TDbStatus TDbEngine::AddKeys(std::string_view name, const std::vector<int>& fields, int mode) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXKeyAdd(name, fields, mode));
}

TDbStatus TDbEngine::DropIndex(std::string_view name, int indexId) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXKeyDrop(name, indexId));
}

int TDbEngine::KeyFieldCount(std::string_view name) {
  if (Check() != kDbOk) return 0;
  int count = 0;
  if (SetStatus(Core()->PXTblInfo(name, nullptr, nullptr, &count)) != kDbOk) return 0;
  return count;
}

TDbStatus TDbEngine::IndexInfo(std::string_view name, int indexId, std::string* indexName,
                               std::vector<int>* fields) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXKeyQuery(name, indexId, indexName, fields, nullptr));
}

TDbStatus TDbEngine::IndexInfo(std::string_view name, std::string_view indexName, int* indexId,
                               std::vector<int>* fields) {
  if (Check() != kDbOk) return m_status;
  // Single-field indexes carry their field's number as id; composite ones are mapped.
  std::vector<TFieldDef> defs = FieldDefs(name);
  // FieldDefs reports failure through m_status, since its empty list carries no reason.
  if (m_status != kDbOk) return m_status;
  int id = 0;
  for (const TFieldDef& def : defs) {
    // Field names must match exactly, including case.
    if (def.name == indexName) id = def.number;
  }
  // A composite name is split at its slashes: "2/5" first yields 2 and leaves "5", then yields 5
  // and stops, so the list is {2, 5}.
  if (id == 0 && indexName.find('/') != std::string_view::npos) {
    std::vector<int> list;
    std::string_view rest = indexName;
    while (!rest.empty()) {
      const std::size_t slash = rest.find('/');
      const std::string part(rest.substr(0, slash));
      try {
        list.push_back(std::stoi(part));
      } catch (...) {
        // std::stoi throws on a part such as "KATEGORIE" in "KATEGORIE/5"; that is answered as an
        // index that does not exist.
        return SetStatus(engine::kIndexNotFound);
      }
      if (slash == std::string_view::npos) break;
      rest.remove_prefix(slash + 1);
    }
    if (SetStatus(Core()->PXKeyMap(name, list, &id)) != kDbOk) return m_status;
  }
  if (id == 0) return SetStatus(engine::kIndexNotFound);
  // PXKeyMap also gives an id for an index not yet added (see CreateIndex), so having an id proves
  // nothing; this query decides.
  const TDbStatus status = Core()->PXKeyQuery(name, id, nullptr, fields, nullptr);
  // The caller's id is written only on success, and a null indexId is allowed.
  if (status == kDbOk && indexId != nullptr) *indexId = id;
  return SetStatus(status);
}

TDbStatus TDbEngine::LockFile(std::string_view name, int mode) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXNetFileLock(name, mode));
}

TDbStatus TDbEngine::UnlockFile(std::string_view name, int mode) {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXNetFileUnlock(name, mode));
}

TDbStatus TDbEngine::Save() {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXSave());
}

std::string TDbEngine::LastLockUser() {
  std::string user;
  if (Check() != kDbOk) return user;
  SetStatus(Core()->PXNetErrUser(&user));
  return user;
}

TDbStatus TDbEngine::BeginTransaction() {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTransBegin());
}

TDbStatus TDbEngine::CommitTransaction() {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTransCommit());
}

// The open cursors are not touched here. Each one puts its index back in its own Check if the
// rollback took it away.
TDbStatus TDbEngine::RollbackTransaction() {
  if (Check() != kDbOk) return m_status;
  return SetStatus(Core()->PXTransRollback());
}

// Asks the core without Check, so it also answers on a closed session and leaves m_status alone.
bool TDbEngine::InTransaction() const {
  return Core() != nullptr && Core()->InTransaction();
}

std::string TDbEngine::ErrorText(int code) const {
  return DbErrorText(code);
}

std::string TDbEngine::LastErrorDetail() const {
  return Core() != nullptr ? Core()->LastErrorDetail() : std::string();
}

}  // namespace store
