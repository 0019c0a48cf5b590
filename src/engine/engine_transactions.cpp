#include "engine/engine_p.h"

namespace engine {

// ---- locks ----

Status TEngine::PXNetFileLock(std::string_view name, int mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (mode < 1 || mode > 4) return kInvalidParameter;
  std::filesystem::path path;
  return d.Resolve(name, &path);
}

Status TEngine::PXNetFileUnlock(std::string_view name, int mode) {
  return PXNetFileLock(name, mode);
}

Status TEngine::PXNetTblLock(TableHandle handle, int mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.GetHandle(handle) == nullptr) return kInvalidTableHandle;
  if (mode < 1 || mode > 4) return kInvalidParameter;
  return kOk;
}

Status TEngine::PXNetTblUnlock(TableHandle handle, int mode) {
  return PXNetTblLock(handle, mode);
}

Status TEngine::PXNetRecLock(TableHandle handle, LockHandle* lock) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (lock == nullptr) return kInvalidParameter;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  int inUse = 0;
  for (const auto& l : d.locks) inUse += l ? 1 : 0;
  if (inUse >= d.maxLocks) return kLimitExceeded;
  std::size_t slot = 0;
  while (slot < d.locks.size() && d.locks[slot]) ++slot;
  if (slot >= 0xFFFF) return kLimitExceeded;
  if (slot == d.locks.size()) d.locks.emplace_back();
  d.locks[slot] = Impl::Lock{handle, h->open, h->rowid};
  *lock = static_cast<LockHandle>(slot + 1);
  return kOk;
}

Status TEngine::PXNetRecUnlock(TableHandle handle, LockHandle lock) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.GetHandle(handle) == nullptr) return kInvalidTableHandle;
  if (lock == 0 || lock > d.locks.size() || !d.locks[lock - 1u] ||
      d.locks[lock - 1u]->handle != handle) {
    return kInvalidParameter;
  }
  d.locks[lock - 1u].reset();
  return kOk;
}

Status TEngine::PXNetRecLocked(TableHandle handle, bool* locked) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (locked == nullptr) return kInvalidParameter;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  *locked = false;
  for (const auto& l : d.locks) {
    if (l && l->open == h->open && l->rowid == h->rowid) *locked = true;
  }
  return kOk;
}

Status TEngine::PXNetTblChanged(TableHandle handle, bool* changed) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (changed == nullptr) return kInvalidParameter;
  *changed = h->seenStamp != d.T(*h).Stamp();
  return kOk;
}

Status TEngine::PXNetTblRefresh(TableHandle handle) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  h->seenStamp = d.T(*h).Stamp();
  return kOk;
}

// ---- transactions ----

Status TEngine::PXTransBegin() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.transActive) return kTransactionActive;
  d.transActive = true;
  d.transAborted = false;
  return kOk;
}

Status TEngine::PXTransCommit() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!d.transActive) return kNoTransaction;
  if (d.transAborted) {
    PXTransRollback();
    return kTransactionAborted;
  }
  Status result = kOk;
  std::vector<Impl::OpenTable*> pending;
  for (auto& t : d.tables) {
    if (t->table->Usable() && t->table->File().InTransaction()) pending.push_back(t.get());
  }
  for (Impl::OpenTable* t : pending) {
    // The first commit of the data set's connection commits every table on it, and
    // its note, at once.
    if (!t->table->Usable() || !t->table->File().InTransaction()) continue;
    TableFile& file = t->table->File();
    if (result != kOk) {
      file.Rollback();
      d.Settled(file.Connection(), true);
      continue;
    }
    result = d.CommitFile(file);
  }
  if (d.dataSet && d.dataSet->InTransaction()) {
    // A note without a changed table.
    if (result == kOk) {
      result = d.dataSet->Commit();
      if (result != kOk) d.lastDetail = d.dataSet->LastError();
    }
    d.dataSet->Rollback();
  }
  d.transActive = false;
  d.transAborted = false;
  std::vector<Impl::OpenTable*> idle;
  for (auto& t : d.tables) {
    if (t->users == 0) idle.push_back(t.get());
  }
  for (Impl::OpenTable* t : idle) d.CloseIfUnused(t);
  return result;
}

Status TEngine::PXTransRollback() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!d.transActive) return kNoTransaction;
  std::vector<sqlite3*> connections;
  for (auto& t : d.tables) {
    if (!t->table->Usable()) continue;
    t->table->File().Rollback();
    connections.push_back(t->table->File().Connection());
  }
  if (d.dataSet) d.dataSet->Rollback();
  std::sort(connections.begin(), connections.end());
  connections.erase(std::unique(connections.begin(), connections.end()), connections.end());
  for (sqlite3* db : connections) d.Settled(db, true);
  d.transActive = false;
  d.transAborted = false;
  std::vector<Impl::OpenTable*> idle;
  for (auto& t : d.tables) {
    if (t->users == 0) idle.push_back(t.get());
  }
  for (Impl::OpenTable* t : idle) d.CloseIfUnused(t);
  return kOk;
}

bool TEngine::InTransaction() const {
  return m_impl->transActive;
}

std::uint64_t TEngine::ReloadCount() const {
  return m_impl->reloads;
}

// ---- data set ----

Status TEngine::PXDataSetOpen(std::string_view fileName) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!IsPlainTableName(fileName)) return kInvalidParameter;
  if (d.dataSet) return kAlreadyInitialized;
  if (!d.tables.empty()) return kTableBusy;
  std::error_code ec;
  if (!std::filesystem::is_directory(d.directory, ec)) {
    d.lastDetail = d.directory.string() + ": Verzeichnis nicht gefunden";
    return kDirectoryNotFound;
  }
  d.lockHolder.clear();
  Status status =
      DirectoryLock::Take(d.directory, d.clientName, &d.dirLock, &d.lockHolder, &d.lastDetail);
  if (status != kOk) return status;
  const std::string name(fileName);
  const auto resolved =
      d.resolver ? d.resolver(d.directory, name) : DefaultResolver(d.directory, name);
  if (!resolved) {
    d.dirLock.reset();
    return kInvalidParameter;
  }
  status = DataSetFile::Open(*resolved, &d.dataSet, &d.lastDetail);
  if (status != kOk) d.dirLock.reset();
  return status;
}

bool TEngine::HasDataSet() const {
  return m_impl->dataSet != nullptr;
}

Status TEngine::PXTransNote(std::string_view note) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!d.transActive) return kNoTransaction;
  if (d.transAborted) return kTransactionAborted;
  if (!d.dataSet) return kOk;
  const Status status = d.dataSet->WriteNote(note);
  if (status != kOk) {
    d.lastDetail = d.dataSet->LastError();
    d.transAborted = true;
  }
  return status;
}

Status TEngine::PXStoredNote(std::string* note) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (note == nullptr) return kInvalidParameter;
  note->clear();
  if (!d.dataSet) return kOk;
  const Status status = d.dataSet->ReadNote(note);
  if (status != kOk) d.lastDetail = d.dataSet->LastError();
  return status;
}

Status TEngine::PXClearNote() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.transActive) return kTransactionActive;
  if (!d.dataSet) return kOk;
  const Status status = d.dataSet->ClearNote();
  if (status != kOk) d.lastDetail = d.dataSet->LastError();
  return status;
}

Status TEngine::PXCommittedNote(std::string* note) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (note == nullptr) return kInvalidParameter;
  note->clear();
  if (!d.dataSet) return kOk;
  return DataSetFile::ReadCommittedNote(d.dataSet->Path(), note, &d.lastDetail);
}

Status TEngine::PXSettleJournals(std::vector<std::string>* removed) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!d.dataSet) return kOk;
  constexpr std::string_view kJournal = "-journal";
  const std::string superPrefix = d.dataSet->Path().filename().string() + "-mj";
  Status result = kOk;
  bool journalLeft = false;
  std::vector<std::filesystem::path> supers;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator(d.directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with(superPrefix)) {
      supers.push_back(it->path());
      continue;
    }
    if (name.size() <= kJournal.size() || !name.ends_with(kJournal)) continue;
    const std::filesystem::path file = d.directory / name.substr(0, name.size() - kJournal.size());
    std::error_code fileEc;
    if (file == d.dataSet->Path() || !std::filesystem::is_regular_file(file, fileEc)) continue;
    std::string detail;
    const Status status = TableFile::Settle(file, &detail);
    if (status != kOk && result == kOk) {
      result = status;
      d.lastDetail = detail;
    }
    if (std::filesystem::exists(it->path(), fileEc)) journalLeft = true;
  }
  if (ec) {
    d.lastDetail = d.directory.string() + ": " + ec.message();
    return kIoError;
  }
  // The data set's own journal was settled when its file was opened.
  if (std::filesystem::exists(d.dataSet->Path().string() + std::string(kJournal), ec)) {
    journalLeft = true;
  }
  if (journalLeft) return result;
  // No journal names a super-journal now: each one left is the rest of a commit that was
  // finished or undone everywhere.
  for (const std::filesystem::path& super : supers) {
    std::error_code removeEc;
    if (std::filesystem::remove(super, removeEc) && removed != nullptr) {
      removed->push_back(super.filename().string());
    }
  }
  return result;
}

Status TEngine::PXDataSetRead(std::string_view fileName, std::string* note) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!IsPlainTableName(fileName) || note == nullptr) return kInvalidParameter;
  note->clear();
  d.readView.reset();
  const std::string name(fileName);
  const auto resolved =
      d.resolver ? d.resolver(d.directory, name) : DefaultResolver(d.directory, name);
  std::error_code ec;
  if (!resolved || !std::filesystem::is_regular_file(*resolved, ec)) return kTableNotFound;
  std::unique_ptr<DataSetFile> file;
  Status status = DataSetFile::Open(*resolved, &file, &d.lastDetail, DataSetFile::Use::kRead);
  if (status == kOk) status = file->BeginRead();
  if (status == kOk) status = file->ReadNote(note);
  if (status != kOk) {
    if (file) d.lastDetail = file->LastError();
    return status;
  }
  d.readView = std::move(file);
  return kOk;
}

Status TEngine::PXFileCheck(std::string_view fileName, std::vector<std::string>* problems) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!IsPlainTableName(fileName) || problems == nullptr) return kInvalidParameter;
  const std::string name(fileName);
  const auto resolved =
      d.resolver ? d.resolver(d.directory, name) : DefaultResolver(d.directory, name);
  std::error_code ec;
  if (!resolved || !std::filesystem::is_regular_file(*resolved, ec)) return kTableNotFound;
  return TableFile::Check(*resolved, problems, &d.lastDetail);
}

void TEngine::PXDataSetReadEnd() {
  m_impl->readView.reset();
}

const std::filesystem::path& TEngine::Directory() const {
  return m_impl->directory;
}

std::string TEngine::LastErrorDetail() const {
  return m_impl->lastDetail;
}

std::size_t TEngine::MemoryBytes() const {
  std::size_t bytes = 0;
  for (const auto& t : m_impl->tables) bytes += t->table->MemoryBytes();
  return bytes;
}

}  // namespace engine
