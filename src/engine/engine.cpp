#include "engine/engine.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <system_error>
#include <unordered_map>

#include "engine/collation_p.h"
#include "engine/data_set_p.h"
#include "engine/sha256_p.h"
#include "engine/table_file_p.h"
#include "engine/table_p.h"

namespace engine {

namespace {

// A quiet NaN with a payload of its own; SQLite stores any NaN as NULL, which reads
// back as blank, so every NaN counts as the blank number.
constexpr std::uint64_t kBlankDoubleBits = 0x7FF800000000B1ACULL;

char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

bool IsPlainTableName(std::string_view name) {
  if (name.empty() || name.size() > 250 || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::optional<std::filesystem::path> DefaultResolver(const std::filesystem::path& directory,
                                                     std::string_view fileName) {
  std::error_code ec;
  const std::filesystem::path exact = directory / std::string(fileName);
  if (std::filesystem::exists(exact, ec)) return exact;
  std::string upper(fileName);
  for (char& c : upper) c = AsciiUpper(c);
  std::optional<std::filesystem::path> found;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (!SameIgnoringCase(entry, fileName)) continue;
    if (entry == upper) return it->path();
    if (!found || entry < found->filename().string()) found = it->path();
  }
  if (found) return found;
  return directory / upper;
}

// Cuts a UTF-8 text to at most `chars` code points.
void CutToChars(std::string& text, int chars) {
  // No more bytes than characters allowed: nothing to count.
  if (chars >= 0 && text.size() <= static_cast<std::size_t>(chars)) return;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (count == chars) {
        text.resize(i);
        return;
      }
      ++count;
    }
  }
}

// The longest cut of a UTF-8 text that fits `bytes` bytes without splitting a character.
std::size_t FitBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text.size();
  std::size_t n = bytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The SQLite table name for a new table: the leading letters, digits and '_' of its
// name ("BUCH" for "BUCH", "BUCH 1" and "BUCH~"), upper-case.
std::string SqlNameFor(std::string_view tableName) {
  std::string name;
  for (char c : tableName) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) break;
    name += AsciiUpper(c);
  }
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) name = "T_" + name;
  if (name.size() > static_cast<std::size_t>(kMaxFieldNameLength)) {
    name.resize(static_cast<std::size_t>(kMaxFieldNameLength));
  }
  if (!IsValidFieldName(name)) name = "T_TABLE";
  return name;
}

template <class T>
void PutLittle(std::uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);  // the supported targets are little-endian
}

template <class T>
T GetLittle(const std::uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

double BlankDouble() {
  double d;
  std::memcpy(&d, &kBlankDoubleBits, sizeof d);
  return d;
}

bool PXIsBlankDouble(double value) {
  return std::isnan(value);
}

struct TEngine::Impl {
  struct OpenTable {
    std::unique_ptr<Table> table;
    std::string key;
    int users = 0;
  };
  struct Handle {
    OpenTable* open = nullptr;
    int indexId = 0;
    bool save = true;
    std::uint32_t slot = Table::kNoSlot;
    std::int64_t rowid = 0;
    std::uint64_t posStamp = 0;
    std::size_t pos = 0;
    std::uint64_t seenStamp = 0;
  };
  struct Buffer {
    TableHandle owner = 0;
    OpenTable* open = nullptr;
    Values values;
  };
  struct Lock {
    TableHandle handle = 0;
    OpenTable* open = nullptr;
    std::int64_t rowid = 0;
  };

  std::filesystem::path directory;
  NameResolver resolver;
  bool started = false;
  std::string clientName;
  int shareMode = kShared;
  int bufferSize = 256;
  int maxTables = 64;
  int maxRecordBuffers = 1024;
  int maxLocks = 256;
  int maxFiles = 64;
  char sortOrder = 'i';
  Switches switches;
  std::vector<std::string> passwords;
  mutable std::string lastDetail;
  // Before `tables`: the table files hang on the data set's connection.
  std::unique_ptr<DirectoryLock> dirLock;
  std::unique_ptr<DataSetFile> dataSet;
  std::string lockHolder;  // who held the directory when PXDataSetOpen was refused
  std::vector<std::unique_ptr<OpenTable>> tables;
  std::vector<std::optional<Handle>> handles;
  std::vector<std::optional<Buffer>> buffers;
  std::vector<std::optional<Lock>> locks;
  bool transActive = false;
  bool transAborted = false;
  // Ids PXKeyMap handed out for composite indexes not yet added, per table file.
  std::map<std::string, std::map<std::string, int>> mappedIds;

  // ---- names and tables ----

  Status Resolve(std::string_view name, std::filesystem::path* path) {
    if (!IsPlainTableName(name)) {
      lastDetail = std::string(name) + ": kein gültiger Tabellenname";
      return kInvalidTableName;
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(directory, ec)) {
      lastDetail = directory.string() + ": Verzeichnis nicht gefunden";
      return kDirectoryNotFound;
    }
    const std::string fileName = std::string(name) + ".DB";
    const auto resolved =
        resolver ? resolver(directory, fileName) : DefaultResolver(directory, fileName);
    if (!resolved) {
      lastDetail = std::string(name) + ": kein gültiger Tabellenname";
      return kInvalidTableName;
    }
    *path = *resolved;
    return kOk;
  }

  static bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }

  OpenTable* FindOpen(const std::filesystem::path& path) {
    const std::string key = path.lexically_normal().string();
    for (auto& t : tables) {
      if (t->key == key) return t.get();
    }
    return nullptr;
  }

  Status CheckPassword(const TableSchema& schema, const std::filesystem::path& path) {
    if (schema.password.empty()) return kOk;
    for (const std::string& p : passwords) {
      if (PasswordMatches(p, schema.password)) return kOk;
    }
    lastDetail = path.filename().string() + ": Tabelle ist durch ein Paßwort geschützt";
    return kPasswordRequired;
  }

  Status Acquire(const std::filesystem::path& path, OpenTable** out) {
    if (OpenTable* t = FindOpen(path)) {
      if (!t->table->Usable()) {
        lastDetail = path.filename().string() + ": Tabelle nach einem Fehler nicht lesbar";
        return kTableDamaged;
      }
      ++t->users;
      *out = t;
      return kOk;
    }
    if (static_cast<int>(tables.size()) >= maxTables) {
      lastDetail = "mehr als " + std::to_string(maxTables) + " Tabellen geöffnet";
      return kLimitExceeded;
    }
    std::unique_ptr<Table> table;
    Status status =
        Table::Open(path, &table, &lastDetail, dataSet ? dataSet->Connection() : nullptr);
    if (status != kOk) return status;
    status = CheckPassword(table->Schema(), path);
    if (status != kOk) return status;
    auto open = std::make_unique<OpenTable>();
    open->table = std::move(table);
    open->key = path.lexically_normal().string();
    open->users = 1;
    *out = open.get();
    tables.push_back(std::move(open));
    return kOk;
  }

  Status AcquireByName(std::string_view name, OpenTable** out) {
    std::filesystem::path path;
    const Status status = Resolve(name, &path);
    if (status != kOk) return status;
    return Acquire(path, out);
  }

  // Drops a user; the last one closes the table, committing what handles without
  // save-every-change left. Inside a transaction the table stays until it ends.
  Status Release(OpenTable* open) {
    --open->users;
    return CloseIfUnused(open);
  }

  Status CloseIfUnused(OpenTable* open) {
    if (open->users > 0) return kOk;
    Status status = kOk;
    if (open->table->Usable() && open->table->File().InTransaction()) {
      if (transActive) return kOk;
      // On the data set's connection this commits what other tables held back too.
      status = CommitFile(open->table->File());
    }
    mappedIds.erase(open->key);
    std::erase_if(tables, [&](const std::unique_ptr<OpenTable>& t) { return t.get() == open; });
    return status;
  }

  // ---- handles ----

  Handle* GetHandle(TableHandle h) {
    if (h == 0 || h > handles.size() || !handles[h - 1u]) return nullptr;
    return &*handles[h - 1u];
  }
  Buffer* GetBuffer(RecordHandle r) {
    if (r == 0 || r > buffers.size() || !buffers[r - 1u]) return nullptr;
    return &*buffers[r - 1u];
  }

  Table& T(const Handle& h) { return *h.open->table; }
  Table::Index& IndexOf(const Handle& h) {
    Table::Index* index = h.open->table->FindIndex(h.indexId);
    // Dropping an index in use is refused, so the handle's index exists.
    return index != nullptr ? *index : h.open->table->Primary();
  }

  bool HasCurrent(const Handle& h) {
    return h.slot != Table::kNoSlot && T(h).IsLive(h.slot, h.rowid);
  }

  std::size_t Pos(Handle& h) {
    Table& t = T(h);
    if (h.posStamp != t.OrderStamp()) {
      h.pos = t.Locate(IndexOf(h), h.slot);
      h.posStamp = t.OrderStamp();
    }
    return h.pos;
  }

  void SetPos(Handle& h, std::size_t pos) {
    Table& t = T(h);
    const Table::Index& index = IndexOf(h);
    h.slot = t.SlotAt(index, pos);
    h.rowid = t.RowId(h.slot);
    h.pos = pos;
    h.posStamp = t.OrderStamp();
  }

  void SetSlot(Handle& h, std::uint32_t slot) {
    h.slot = slot;
    h.rowid = slot == Table::kNoSlot ? 0 : T(h).RowId(slot);
    h.posStamp = 0;
  }

  void SetNone(Handle& h) {
    h.slot = Table::kNoSlot;
    h.rowid = 0;
    h.posStamp = 0;
  }

  // After a reload row slots are new: find each handle's row again by its row id.
  void FixHandles(OpenTable* open) {
    Table& t = *open->table;
    std::unordered_map<std::int64_t, std::uint32_t> byRowid;
    if (t.Usable()) {
      const Table::Index& p = t.Primary();
      for (std::size_t i = 0; i < p.rows.Size(); ++i) {
        const std::uint32_t s = p.rows.At(i);
        byRowid.emplace(t.RowId(s), s);
      }
    }
    for (auto& h : handles) {
      if (!h || h->open != open) continue;
      h->posStamp = 0;
      h->seenStamp = 0;
      const auto it = byRowid.find(h->rowid);
      if (h->slot != Table::kNoSlot && it != byRowid.end()) {
        h->slot = it->second;
      } else if (t.Usable() && t.RowCount() > 0 && t.Ready(IndexOf(*h)) == kOk) {
        SetPos(*h, 0);
      } else {
        SetNone(*h);
      }
    }
  }

  // ---- changes ----

  // Runs one change of a table inside the transaction it belongs to: the open engine
  // transaction, the pending changes of handles without save-every-change, or one of
  // its own that is committed before returning.
  template <class Op>
  Status Change(OpenTable* open, bool save, Op op) {
    Table& t = *open->table;
    if (!t.Usable()) return kTableDamaged;
    if (transAborted) return kTransactionAborted;
    TableFile& file = t.File();
    const bool wasInTransaction = file.InTransaction();
    Status status = kOk;
    if (!wasInTransaction) {
      status = file.Begin();
      if (status != kOk) {
        lastDetail = file.LastError();
        return status;
      }
    }
    sqlite3* const db = file.Connection();
    bool memoryLost = false;
    try {
      status = op(t);
    } catch (const std::bad_alloc&) {
      status = kOutOfMemory;
      memoryLost = true;
    }
    if (status != kOk) {
      if (t.Usable()) lastDetail = t.File().LastError();
      if (memoryLost) {
        t.File().Rollback();
        Settled(db, true);
        Reload(open);
      } else if (!wasInTransaction) {
        file.Rollback();
        Settled(db, false);
        // The file lacks a row memory holds, or holds a key memory lacks: it was changed
        // behind this engine.
        if (status == kRowMissing || status == kKeyViolation) Reload(open);
      } else if (!file.InTransaction()) {
        // SQLite gave up the whole transaction (disk full, I/O error): memory holds
        // changes the files no longer have.
        Settled(db, true);
      } else if (status == kRowMissing) {
        file.Rollback();
        Settled(db, true);
        Reload(open);
      }
      if (wasInTransaction && transActive) transAborted = true;
      return status;
    }
    if (!transActive && save) return CommitFile(file);
    return kOk;
  }

  void Reload(OpenTable* open) {
    std::string detail;
    if (open->table->Reload(&detail) != kOk) lastDetail = detail;
    FixHandles(open);
  }

  // After the connection `db` committed or rolled back: its files are clean again, and
  // after a rollback the memory of each file written since is read anew (every file of
  // the data set's connection goes back together).
  void Settled(sqlite3* db, bool rolledBack) {
    std::vector<OpenTable*> written;
    for (auto& t : tables) {
      if (!t->table->Usable()) continue;
      TableFile& f = t->table->File();
      if (f.Connection() != db || !f.Written()) continue;
      f.ClearWritten();
      if (rolledBack) written.push_back(t.get());
    }
    for (OpenTable* t : written) Reload(t);
  }

  // Commits the connection of `file`; on failure rolls it back and reloads.
  Status CommitFile(TableFile& file) {
    sqlite3* db = file.Connection();
    Status status = file.Commit();
    if (status != kOk) {
      // Name the files the commit was writing: SQLite's message names none.
      std::string names;
      for (auto& t : tables) {
        if (!t->table->Usable()) continue;
        const TableFile& f = t->table->File();
        if (f.Connection() != db || !f.Written()) continue;
        names += (names.empty() ? "" : ", ") + f.Path().filename().string();
      }
      lastDetail = file.LastError();
      if (!names.empty()) lastDetail = names + ": " + sqlite3_errmsg(db);
      file.Rollback();
    }
    Settled(db, status != kOk);
    return status;
  }

  // The handle saw its own change: it does not count as a change by others.
  void NoteOwnChange(Handle& h, std::uint64_t stampBefore) {
    if (h.seenStamp == stampBefore) h.seenStamp = T(h).Stamp();
  }

  // ---- record buffers ----

  Status CheckField(const Buffer& b, int field) {
    // A buffer holds one cell per field of its table.
    if (field < 1 || static_cast<std::size_t>(field) > b.values.size()) return kInvalidFieldNumber;
    return kOk;
  }
  // The buffer of `record` for an operation on its field `field`, or nullptr with the
  // reason in `status`: engine not started, unknown record handle, no such field.
  Buffer* FieldBuffer(RecordHandle record, int field, Status* status) {
    if (!started) {
      *status = kNotInitialized;
      return nullptr;
    }
    Buffer* b = GetBuffer(record);
    if (b == nullptr) {
      *status = kInvalidRecordHandle;
      return nullptr;
    }
    *status = CheckField(*b, field);
    return *status == kOk ? b : nullptr;
  }
  const FieldSpec& Shape(const Buffer& b, int field) {
    return b.open->table->Schema().fields[static_cast<std::size_t>(field - 1)].shape;
  }
  Cell& CellOf(Buffer& b, int field) { return b.values[static_cast<std::size_t>(field - 1)]; }

  Status Search(Handle& h, Buffer& b, Table::Index& index, int fieldCount, int mode) {
    Table& t = T(h);
    if (b.open != h.open) return kRecordHandleOfOtherTable;
    if (mode < kSearchFirst || mode > kClosestRecord) return kInvalidParameter;
    const int indexFields = static_cast<int>(index.fields.size());
    if (fieldCount == 0) fieldCount = indexFields;
    if (fieldCount < 1 || fieldCount > indexFields) return kInvalidParameter;
    Status status = t.Ready(index);
    if (status != kOk) return status;
    if (h.indexId != index.def.id) {
      status = t.Ready(IndexOf(h));
      if (status != kOk) return status;
    }
    const std::size_t size = index.rows.Size();
    const std::size_t lower = t.LowerBound(index, b.values, fieldCount);
    std::size_t at = lower;
    if (mode == kSearchNext && HasCurrent(h)) {
      at = std::max(lower, t.Locate(index, h.slot) + 1);
    }
    if (mode == kClosestRecord) {
      if (lower >= size) return kEndOfTable;
      SetSlot(h, t.SlotAt(index, lower));
      return t.Matches(index, h.slot, b.values, fieldCount) ? kOk : kRecordNotFound;
    }
    if (at >= size || !t.Matches(index, t.SlotAt(index, at), b.values, fieldCount)) {
      return kRecordNotFound;
    }
    SetSlot(h, t.SlotAt(index, at));
    return kOk;
  }

  Status Navigate(TableHandle th, int what) {
    if (!started) return kNotInitialized;
    Handle* h = GetHandle(th);
    if (h == nullptr) return kInvalidTableHandle;
    Table& t = T(*h);
    if (!t.Usable()) return kTableDamaged;
    const std::size_t size = IndexOf(*h).rows.Size();
    const bool current = HasCurrent(*h);
    switch (what) {
      case 0:  // first
        if (size == 0) return kEndOfTable;
        SetPos(*h, 0);
        return kOk;
      case 1:  // last
        if (size == 0) return kEndOfTable;
        SetPos(*h, size - 1);
        return kOk;
      case 2: {  // next
        if (size == 0) return kEndOfTable;
        if (!current) {
          SetPos(*h, 0);
          return kOk;
        }
        const std::size_t p = Pos(*h);
        if (p + 1 >= size) return kEndOfTable;
        SetPos(*h, p + 1);
        t.PrefetchAhead(IndexOf(*h), p + 1, true);
        return kOk;
      }
      default: {  // previous
        if (size == 0) return kStartOfTable;
        if (!current) {
          SetPos(*h, size - 1);
          return kOk;
        }
        const std::size_t p = Pos(*h);
        if (p == 0) return kStartOfTable;
        SetPos(*h, p - 1);
        t.PrefetchAhead(IndexOf(*h), p - 1, false);
        return kOk;
      }
    }
  }

  Status CloseHandle(TableHandle th) {
    Handle* h = GetHandle(th);
    if (h == nullptr) return kInvalidTableHandle;
    OpenTable* open = h->open;
    for (auto& b : buffers) {
      if (b && b->owner == th) b.reset();
    }
    for (auto& l : locks) {
      if (l && l->handle == th) l.reset();
    }
    handles[th - 1u].reset();
    return Release(open);
  }

  Status WriteRecord(TableHandle th, RecordHandle rh, bool update) {
    if (!started) return kNotInitialized;
    Handle* h = GetHandle(th);
    if (h == nullptr) return kInvalidTableHandle;
    Buffer* b = GetBuffer(rh);
    if (b == nullptr) return kInvalidRecordHandle;
    if (b->open != h->open) return kRecordHandleOfOtherTable;
    Table& t = T(*h);
    if (!t.Usable()) return kTableDamaged;
    if (update && !HasCurrent(*h)) return kNoCurrentRecord;
    const std::uint32_t except = update ? h->slot : Table::kNoSlot;
    // An update that keeps the record's key cannot clash: the key is unique already.
    const bool keyKept = update && t.SameKey(h->slot, b->values);
    if (!keyKept && t.FindKey(b->values, except) != Table::kNoSlot) {
      lastDetail = t.Path().filename().string() + ": Schlüssel schon vorhanden";
      return kKeyViolation;
    }
    const std::uint64_t before = t.Stamp();
    std::uint32_t slot = Table::kNoSlot;
    const Status status = Change(h->open, h->save, [&](Table& table) {
      if (update) return table.Update(h->slot, b->values);
      return table.Insert(b->values, &slot);
    });
    if (status != kOk) return status;
    // An update keeps the handle's cached position while no index order changed (the
    // order stamp tells); a new record's position is found when it is asked for.
    if (!update) SetSlot(*h, slot);
    NoteOwnChange(*h, before);
    return kOk;
  }
};

// ---------------------------------------------------------------------------------

TEngine::TEngine(std::filesystem::path directory, NameResolver resolver)
    : m_impl(std::make_unique<Impl>()) {
  m_impl->directory = std::move(directory);
  m_impl->resolver = std::move(resolver);
}

TEngine::~TEngine() {
  PXExit();
}

Status TEngine::PXWinInit(std::string_view clientName, int shareMode) {
  Impl& d = *m_impl;
  if (d.started) return kAlreadyInitialized;
  if (shareMode < kSingleClient || shareMode > kShared) return kInvalidParameter;
  d.clientName = std::string(clientName.substr(0, 32));
  d.shareMode = shareMode;
  d.started = true;
  return kOk;
}

Status TEngine::PXSetDefaults(int bufferSize, int maxTables, int maxRecordBuffers, int maxLocks,
                              int maxFiles, char sortOrder) {
  Impl& d = *m_impl;
  if (bufferSize < 8 || bufferSize > 4096 || maxTables < 1 || maxTables > 255 ||
      maxRecordBuffers < 1 || maxRecordBuffers > 65535 || maxLocks < 1 || maxLocks > 65535 ||
      maxFiles < 3 || maxFiles > 255 || !IsKnownSortOrder(sortOrder)) {
    return kInvalidParameter;
  }
  d.bufferSize = bufferSize;
  d.maxTables = maxTables;
  d.maxRecordBuffers = maxRecordBuffers;
  d.maxLocks = maxLocks;
  d.maxFiles = maxFiles;
  d.sortOrder = sortOrder;
  return kOk;
}

Status TEngine::PXGetDefaults(int* bufferSize, int* maxTables, int* maxRecordBuffers, int* maxLocks,
                              int* maxFiles, char* sortOrder) const {
  const Impl& d = *m_impl;
  if (bufferSize == nullptr || maxTables == nullptr || maxRecordBuffers == nullptr ||
      maxLocks == nullptr || maxFiles == nullptr || sortOrder == nullptr) {
    return kInvalidParameter;
  }
  *bufferSize = d.bufferSize;
  *maxTables = d.maxTables;
  *maxRecordBuffers = d.maxRecordBuffers;
  *maxLocks = d.maxLocks;
  *maxFiles = d.maxFiles;
  *sortOrder = d.sortOrder;
  return kOk;
}

Status TEngine::PXExit() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Status result = kOk;
  if (d.transActive) PXTransRollback();
  for (TableHandle h = 1; h <= d.handles.size(); ++h) {
    if (d.handles[h - 1u]) {
      const Status s = d.CloseHandle(h);
      if (result == kOk) result = s;
    }
  }
  // Tables held by nothing but a finished transaction close here too.
  while (!d.tables.empty()) {
    Impl::OpenTable* open = d.tables.back().get();
    open->users = 0;
    const Status s = d.CloseIfUnused(open);
    if (result == kOk) result = s;
  }
  d.handles.clear();
  d.buffers.clear();
  d.locks.clear();
  d.mappedIds.clear();
  d.passwords.clear();
  d.dataSet.reset();
  d.dirLock.reset();
  d.started = false;
  return result;
}

Status TEngine::PXSave() {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.transActive) return kOk;
  Status result = kOk;
  std::vector<Impl::OpenTable*> pending;
  for (auto& t : d.tables) {
    if (t->table->Usable() && t->table->File().InTransaction()) pending.push_back(t.get());
  }
  for (Impl::OpenTable* t : pending) {
    // One commit of the data set's connection saves every table on it.
    if (!t->table->Usable() || !t->table->File().InTransaction()) continue;
    const Status s = d.CommitFile(t->table->File());
    if (result == kOk) result = s;
  }
  return result;
}

Status TEngine::PXPswAdd(std::string_view password) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (password.empty()) return kInvalidParameter;
  d.passwords.emplace_back(password);
  return kOk;
}

Status TEngine::PXPswDel(std::string_view password) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  const auto it = std::find(d.passwords.begin(), d.passwords.end(), password);
  if (it == d.passwords.end()) return kInvalidParameter;
  d.passwords.erase(it);
  return kOk;
}

Status TEngine::PXNetUserName(std::string* name) const {
  if (!m_impl->started) return kNotInitialized;
  if (name == nullptr) return kInvalidParameter;
  const passwd* pw = getpwuid(geteuid());
  *name = pw != nullptr && pw->pw_name != nullptr ? std::string(pw->pw_name).substr(0, 32) : "";
  return kOk;
}

Status TEngine::PXNetErrUser(std::string* name) const {
  if (!m_impl->started) return kNotInitialized;
  if (name == nullptr) return kInvalidParameter;
  *name = m_impl->lockHolder;
  return kOk;
}

Status TEngine::PXSetHWHandler(bool on) {
  m_impl->switches.hwHandler = on;
  return kOk;
}

Status TEngine::PXSetTblCreateMode(int mode) {
  if (mode < 0 || mode > 1) return kInvalidParameter;
  m_impl->switches.createMode = mode;
  return kOk;
}

Status TEngine::PXSetRetryOnLock(bool on) {
  m_impl->switches.retryOnLock = on;
  return kOk;
}

TEngine::Switches TEngine::EngineSwitches() const {
  return m_impl->switches;
}
bool TEngine::Started() const {
  return m_impl->started;
}

// ---- tables ----

Status TEngine::PXTblOpen(std::string_view name, TableHandle* handle, int indexId,
                          bool saveEveryChange) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (handle == nullptr) return kInvalidParameter;
  Impl::OpenTable* open = nullptr;
  Status status = d.AcquireByName(name, &open);
  if (status != kOk) return status;
  Table::Index* index = open->table->FindIndex(indexId);
  if (index == nullptr) {
    d.lastDetail = std::string(name) + ": kein Index " + std::to_string(indexId);
    d.Release(open);
    return kIndexNotFound;
  }
  status = open->table->Ready(*index);
  if (status != kOk) {
    d.Release(open);
    return status;
  }
  std::size_t slot = 0;
  while (slot < d.handles.size() && d.handles[slot]) ++slot;
  if (slot >= 0xFFFF) {
    d.Release(open);
    return kLimitExceeded;
  }
  if (slot == d.handles.size()) d.handles.emplace_back();
  Impl::Handle h;
  h.open = open;
  h.indexId = indexId;
  h.save = saveEveryChange;
  h.seenStamp = open->table->Stamp();
  d.handles[slot] = h;
  *handle = static_cast<TableHandle>(slot + 1);
  if (open->table->RowCount() > 0) d.SetPos(*d.handles[slot], 0);
  return kOk;
}

Status TEngine::PXTblClose(TableHandle handle) {
  if (!m_impl->started) return kNotInitialized;
  return m_impl->CloseHandle(handle);
}

Status TEngine::PXTblCreate(std::string_view name, int fieldCount,
                            const std::vector<std::string>& names,
                            const std::vector<std::string>& types) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (fieldCount < 1 || fieldCount > kMaxFields ||
      names.size() != static_cast<std::size_t>(fieldCount) ||
      types.size() != static_cast<std::size_t>(fieldCount)) {
    return kInvalidParameter;
  }
  TableSchema schema;
  schema.sqlName = SqlNameFor(name);
  schema.sortOrder = d.sortOrder;
  for (int i = 0; i < fieldCount; ++i) {
    const auto shape = ParseTypeLetters(types[static_cast<std::size_t>(i)]);
    const std::string& fieldName = names[static_cast<std::size_t>(i)];
    if (!shape || !IsValidFieldName(fieldName)) {
      d.lastDetail = "Feld " + std::to_string(i + 1) + ": ungültiger Name oder Typ";
      return kInvalidFieldDefinition;
    }
    for (const FieldDef& f : schema.fields) {
      if (SameIgnoringCase(f.name, fieldName)) {
        d.lastDetail = "Feldname doppelt: " + fieldName;
        return kInvalidFieldDefinition;
      }
    }
    schema.fields.push_back({fieldName, *shape});
  }
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  if (d.FindOpen(path) != nullptr) return kTableBusy;
  if (Impl::Exists(path)) {
    d.lastDetail = path.filename().string() + ": Tabelle existiert bereits";
    return kTableExists;
  }
  std::error_code ec;
  std::filesystem::remove(path.string() + "-journal", ec);
  status = TableFile::Create(path, schema, &d.lastDetail);
  if (status != kOk) {
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path.string() + "-journal", ec);
  }
  return status;
}

Status TEngine::PXTblEmpty(std::string_view name) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::OpenTable* open = nullptr;
  Status status = d.AcquireByName(name, &open);
  if (status != kOk) return status;
  status = d.Change(open, true, [](Table& t) { return t.EraseAll(); });
  if (status == kOk) {
    for (auto& l : d.locks) {
      if (l && l->open == open) l.reset();
    }
    for (auto& h : d.handles) {
      if (h && h->open == open) d.SetNone(*h);
    }
  }
  const Status closed = d.Release(open);
  return status != kOk ? status : closed;
}

Status TEngine::PXTblDelete(std::string_view name) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path path;
  const Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  if (d.FindOpen(path) != nullptr) return kTableBusy;
  if (!Impl::Exists(path)) return kTableNotFound;
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (ec) {
    d.lastDetail = path.filename().string() + ": " + ec.message();
    return kAccessDenied;
  }
  // A journal left beside a deleted table belongs to nothing any more.
  std::filesystem::remove(path.string() + "-journal", ec);
  return kOk;
}

Status TEngine::PXTblCopy(std::string_view from, std::string_view to) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path source;
  std::filesystem::path target;
  Status status = d.Resolve(from, &source);
  if (status == kOk) status = d.Resolve(to, &target);
  if (status != kOk) return status;
  if (!Impl::Exists(source)) return kTableNotFound;
  if (source.lexically_normal() == target.lexically_normal()) return kInvalidParameter;
  if (d.FindOpen(target) != nullptr) return kTableBusy;
  if (Impl::OpenTable* open = d.FindOpen(source)) {
    // Changes held back by handles without save-every-change belong in the copy.
    if (!d.transActive && open->table->Usable() && open->table->File().InTransaction()) {
      status = d.CommitFile(open->table->File());
      if (status != kOk) return status;
    }
  }
  return TableFile::Copy(source, target, &d.lastDetail);
}

Status TEngine::PXTblRename(std::string_view from, std::string_view to) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path source;
  std::filesystem::path target;
  Status status = d.Resolve(from, &source);
  if (status == kOk) status = d.Resolve(to, &target);
  if (status != kOk) return status;
  if (!Impl::Exists(source)) return kTableNotFound;
  if (d.FindOpen(source) != nullptr || d.FindOpen(target) != nullptr) return kTableBusy;
  if (Impl::Exists(target)) {
    d.lastDetail = target.filename().string() + ": Tabelle existiert bereits";
    return kTableExists;
  }
  // A journal left by a crash must be rolled back before the file changes its name.
  status = TableFile::Settle(source, &d.lastDetail);
  if (status != kOk) return status;
  std::error_code ec;
  std::filesystem::remove(target.string() + "-journal", ec);
  std::filesystem::rename(source, target, ec);
  if (ec) {
    d.lastDetail = source.filename().string() + ": " + ec.message();
    return kAccessDenied;
  }
  return kOk;
}

Status TEngine::PXTblAdd(std::string_view from, std::string_view to) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::OpenTable* src = nullptr;
  Impl::OpenTable* dst = nullptr;
  Status status = d.AcquireByName(from, &src);
  if (status != kOk) return status;
  status = d.AcquireByName(to, &dst);
  if (status != kOk) {
    d.Release(src);
    return status;
  }
  const auto finish = [&](Status s) {
    const Status a = d.Release(dst);
    const Status b = d.Release(src);
    return s != kOk ? s : (a != kOk ? a : b);
  };
  if (src == dst) return finish(kInvalidParameter);
  const auto& fs = src->table->Schema().fields;
  const auto& ts = dst->table->Schema().fields;
  bool compatible = fs.size() == ts.size();
  for (std::size_t i = 0; compatible && i < fs.size(); ++i) compatible = fs[i].shape == ts[i].shape;
  if (!compatible) return finish(kIncompatibleTables);
  Table& source = *src->table;
  std::vector<std::uint32_t> order;
  const Table::Index& p = source.Primary();
  for (std::size_t i = 0; i < p.rows.Size(); ++i) order.push_back(p.rows.At(i));
  status = d.Change(dst, true, [&](Table& target) {
    std::vector<std::uint32_t> added;
    Values values;
    for (std::uint32_t s : order) {
      source.Read(s, values);
      Status st = target.FindKey(values, Table::kNoSlot) != Table::kNoSlot ? kKeyViolation : kOk;
      std::uint32_t slot = Table::kNoSlot;
      if (st == kOk) st = target.Insert(values, &slot);
      if (st != kOk) {
        // Take back what this add wrote, so a failed add adds nothing.
        for (auto it = added.rbegin(); it != added.rend(); ++it) target.Erase(*it);
        return st;
      }
      added.push_back(slot);
    }
    return kOk;
  });
  return finish(status);
}

Status TEngine::PXTblProtected(std::string_view name, bool* isProtected) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (isProtected == nullptr) return kInvalidParameter;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  if (Impl::OpenTable* open = d.FindOpen(path)) {
    *isProtected = !open->table->Schema().password.empty();
    return kOk;
  }
  std::unique_ptr<TableFile> file;
  TableSchema schema;
  status = TableFile::Open(path, &file, &schema, &d.lastDetail);
  if (status == kOk) *isProtected = !schema.password.empty();
  return status;
}

Status TEngine::PXTblEncrypt(std::string_view name, std::string_view password) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (password.empty()) return kInvalidParameter;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  if (d.FindOpen(path) != nullptr) return kTableBusy;
  std::unique_ptr<TableFile> file;
  TableSchema schema;
  status = TableFile::Open(path, &file, &schema, &d.lastDetail);
  if (status != kOk) return status;
  if (!schema.password.empty()) return kAlreadyProtected;
  return file->WriteSetting("password", PasswordDigest(password));
}

Status TEngine::PXTblDecrypt(std::string_view name) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  if (d.FindOpen(path) != nullptr) return kTableBusy;
  std::unique_ptr<TableFile> file;
  TableSchema schema;
  status = TableFile::Open(path, &file, &schema, &d.lastDetail);
  if (status != kOk) return status;
  if (schema.password.empty()) return kNotProtected;
  status = d.CheckPassword(schema, path);
  if (status != kOk) return status;
  return file->WriteSetting("password", "");
}

Status TEngine::PXTblExist(std::string_view name, bool* exists) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (exists == nullptr) return kInvalidParameter;
  std::filesystem::path path;
  const Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  *exists = Impl::Exists(path);
  return kOk;
}

Status TEngine::PXTblInfo(std::string_view name, std::vector<std::string>* names,
                          std::vector<std::string>* types, int* keyFieldCount) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  TableSchema schema;
  if (Impl::OpenTable* open = d.FindOpen(path)) {
    schema = open->table->Schema();
  } else {
    std::unique_ptr<TableFile> file;
    status = TableFile::Open(path, &file, &schema, &d.lastDetail);
    if (status != kOk) return status;
  }
  if (names != nullptr) names->clear();
  if (types != nullptr) types->clear();
  for (const FieldDef& f : schema.fields) {
    if (names != nullptr) names->push_back(f.name);
    if (types != nullptr) types->push_back(TypeLetters(f.shape));
  }
  if (keyFieldCount != nullptr) *keyFieldCount = schema.keyFieldCount;
  return kOk;
}

Status TEngine::PXTblUpgrade(TableHandle handle) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  return d.Change(h->open, true, [](Table& t) { return t.File().WriteSchemaSettings(t.Schema()); });
}

Status TEngine::PXTblNRecs(TableHandle handle, std::int32_t* count) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (count == nullptr) return kInvalidParameter;
  *count = static_cast<std::int32_t>(d.T(*h).RowCount());
  return kOk;
}

Status TEngine::PXRecNFlds(TableHandle handle, int* count) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (count == nullptr) return kInvalidParameter;
  *count = d.T(*h).FieldCount();
  return kOk;
}

Status TEngine::PXKeyNFlds(TableHandle handle, int* count) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (count == nullptr) return kInvalidParameter;
  *count = d.T(*h).Schema().keyFieldCount;
  return kOk;
}

Status TEngine::PXFldName(TableHandle handle, int field, std::string* name) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (name == nullptr) return kInvalidParameter;
  if (field < 1 || field > d.T(*h).FieldCount()) return kInvalidFieldNumber;
  *name = d.T(*h).Schema().fields[static_cast<std::size_t>(field - 1)].name;
  return kOk;
}

Status TEngine::PXFldType(TableHandle handle, int field, std::string* letters) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (letters == nullptr) return kInvalidParameter;
  if (field < 1 || field > d.T(*h).FieldCount()) return kInvalidFieldNumber;
  *letters = TypeLetters(d.T(*h).Schema().fields[static_cast<std::size_t>(field - 1)].shape);
  return kOk;
}

Status TEngine::PXFldHandle(TableHandle handle, std::string_view name, int* field) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (field == nullptr) return kInvalidParameter;
  const auto& fields = d.T(*h).Schema().fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (SameIgnoringCase(fields[i].name, name)) {
      *field = static_cast<int>(i + 1);
      return kOk;
    }
  }
  return kInvalidFieldNumber;
}

// ---- indexes ----

Status TEngine::PXKeyAdd(std::string_view name, const std::vector<int>& fields, int mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (fields.empty() || mode < kPrimaryMode || mode > kMaintainedSecondaryMode)
    return kInvalidIndex;
  Impl::OpenTable* open = nullptr;
  Status status = d.AcquireByName(name, &open);
  if (status != kOk) return status;
  Table& t = *open->table;
  const int count = t.FieldCount();
  for (int f : fields) {
    if (f < 1 || f > count || t.Schema().fields[static_cast<std::size_t>(f - 1)].shape.IsBlob()) {
      d.Release(open);
      return kInvalidIndex;
    }
  }
  if (mode == kPrimaryMode) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (fields[i] != static_cast<int>(i + 1)) {
        d.Release(open);
        return kInvalidIndex;
      }
    }
    for (const auto& h : d.handles) {
      if (h && h->open == open) {
        d.Release(open);
        return kIndexInUse;
      }
    }
    const int oldCount = t.Schema().keyFieldCount;
    status = d.Change(open, true, [&](Table& table) {
      Status s = table.SetKeyFieldCount(static_cast<int>(fields.size()));
      if (s != kOk) return s;
      // The new key must be unique over the rows there are.
      const Table::Index& p = table.Primary();
      Values a;
      for (std::size_t i = 1; i < p.rows.Size(); ++i) {
        table.Read(p.rows.At(i - 1), a);
        if (table.Matches(p, p.rows.At(i), a, static_cast<int>(fields.size()))) {
          table.SetKeyFieldCount(oldCount);
          return kKeyViolation;
        }
      }
      return kOk;
    });
    const Status closed = d.Release(open);
    return status != kOk ? status : closed;
  }
  IndexDef def;
  def.mode = mode;
  def.fields = fields;
  if (fields.size() == 1) {
    def.id = fields[0];
    def.name = t.Schema().fields[static_cast<std::size_t>(fields[0] - 1)].name;
  } else {
    def.name = CompositeIndexName(fields);
    status = PXKeyMap(name, fields, &def.id);
    if (status != kOk) {
      d.Release(open);
      return status;
    }
  }
  status = d.Change(open, true, [&](Table& table) { return table.AddIndex(def); });
  if (status == kOk) {
    if (Table::Index* index = t.FindIndex(def.id)) {
      index->built = false;
      index->rows.Clear();
      // An index a handle uses is rebuilt at once; the others when first used.
      for (auto& h : d.handles) {
        if (h && h->open == open && h->indexId == def.id) {
          status = t.Ready(*index);
          h->posStamp = 0;
        }
      }
    }
  }
  const Status closed = d.Release(open);
  return status != kOk ? status : closed;
}

Status TEngine::PXKeyDrop(std::string_view name, int indexId) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::OpenTable* open = nullptr;
  Status status = d.AcquireByName(name, &open);
  if (status != kOk) return status;
  Table& t = *open->table;
  if (t.FindIndex(indexId) == nullptr ||
      (indexId == kPrimaryIndexId && t.Schema().keyFieldCount == 0)) {
    d.Release(open);
    return kIndexNotFound;
  }
  for (const auto& h : d.handles) {
    if (h && h->open == open && (h->indexId == indexId || indexId == kPrimaryIndexId)) {
      d.Release(open);
      return kIndexInUse;
    }
  }
  status = d.Change(open, true, [&](Table& table) {
    if (indexId != kPrimaryIndexId) return table.DropIndex(indexId);
    std::vector<int> ids;
    for (const IndexDef& def : table.Schema().indexes) ids.push_back(def.id);
    for (int id : ids) {
      const Status s = table.DropIndex(id);
      if (s != kOk) return s;
    }
    return table.SetKeyFieldCount(0);
  });
  const Status closed = d.Release(open);
  return status != kOk ? status : closed;
}

Status TEngine::PXKeyMap(std::string_view name, const std::vector<int>& fields, int* indexId) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (indexId == nullptr || fields.size() < 2) return kInvalidIndex;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  TableSchema schema;
  if (Impl::OpenTable* open = d.FindOpen(path)) {
    schema = open->table->Schema();
  } else {
    std::unique_ptr<TableFile> file;
    status = TableFile::Open(path, &file, &schema, &d.lastDetail);
    if (status != kOk) return status;
  }
  for (int f : fields) {
    if (f < 1 || f > static_cast<int>(schema.fields.size())) return kInvalidIndex;
  }
  const std::string indexName = CompositeIndexName(fields);
  int highest = kFirstCompositeIndexId - 1;
  for (const IndexDef& def : schema.indexes) {
    if (def.id >= kFirstCompositeIndexId && def.fields == fields) {
      *indexId = def.id;
      return kOk;
    }
    highest = std::max(highest, def.id);
  }
  auto& mapped = d.mappedIds[path.lexically_normal().string()];
  if (const auto it = mapped.find(indexName); it != mapped.end()) {
    *indexId = it->second;
    return kOk;
  }
  for (const auto& [n, id] : mapped) highest = std::max(highest, id);
  if (highest >= 0x7FFF) return kLimitExceeded;
  *indexId = highest + 1;
  mapped[indexName] = *indexId;
  return kOk;
}

Status TEngine::PXKeyQuery(std::string_view name, int indexId, std::string* indexName,
                           std::vector<int>* fields, int* mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  TableSchema schema;
  if (Impl::OpenTable* open = d.FindOpen(path)) {
    schema = open->table->Schema();
  } else {
    std::unique_ptr<TableFile> file;
    status = TableFile::Open(path, &file, &schema, &d.lastDetail);
    if (status != kOk) return status;
  }
  IndexDef found;
  if (indexId == kPrimaryIndexId && schema.keyFieldCount > 0) {
    found.id = 0;
    found.mode = kPrimaryMode;
    found.name = schema.sqlName;
    for (int i = 1; i <= schema.keyFieldCount; ++i) found.fields.push_back(i);
  } else {
    const auto it = std::find_if(schema.indexes.begin(), schema.indexes.end(),
                                 [&](const IndexDef& def) { return def.id == indexId; });
    if (it == schema.indexes.end()) return kIndexNotFound;
    found = *it;
  }
  if (indexName != nullptr) *indexName = found.name;
  if (fields != nullptr) *fields = found.fields;
  if (mode != nullptr) *mode = found.mode;
  return kOk;
}

// ---- records ----

Status TEngine::PXRecBufOpen(TableHandle handle, RecordHandle* record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (record == nullptr) return kInvalidParameter;
  std::size_t slot = 0;
  int inUse = 0;
  for (const auto& b : d.buffers) inUse += b ? 1 : 0;
  if (inUse >= d.maxRecordBuffers) return kLimitExceeded;
  while (slot < d.buffers.size() && d.buffers[slot]) ++slot;
  if (slot >= 0xFFFF) return kLimitExceeded;
  try {
    if (slot == d.buffers.size()) d.buffers.emplace_back();
    Impl::Buffer b;
    b.owner = handle;
    b.open = h->open;
    b.values.resize(static_cast<std::size_t>(d.T(*h).FieldCount()));
    d.buffers[slot] = std::move(b);
  } catch (const std::bad_alloc&) {
    return kOutOfMemory;
  }
  *record = static_cast<RecordHandle>(slot + 1);
  return kOk;
}

Status TEngine::PXRecBufClose(RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (d.GetBuffer(record) == nullptr) return kInvalidRecordHandle;
  d.buffers[record - 1u].reset();
  return kOk;
}

Status TEngine::PXRecBufEmpty(RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  for (Cell& c : b->values) c.Clear();
  return kOk;
}

Status TEngine::PXRecBufCopy(RecordHandle from, RecordHandle to) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* a = d.GetBuffer(from);
  Impl::Buffer* b = d.GetBuffer(to);
  if (a == nullptr || b == nullptr) return kInvalidRecordHandle;
  const auto& fa = a->open->table->Schema().fields;
  const auto& fb = b->open->table->Schema().fields;
  bool same = fa.size() == fb.size();
  for (std::size_t i = 0; same && i < fa.size(); ++i) same = fa[i].shape == fb[i].shape;
  if (!same) return kRecordHandleOfOtherTable;
  if (a != b) b->values = a->values;
  return kOk;
}

Status TEngine::PXRecGet(TableHandle handle, RecordHandle record) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  if (b->open != h->open) return kRecordHandleOfOtherTable;
  if (!d.T(*h).Usable()) return kTableDamaged;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  d.T(*h).Read(h->slot, b->values);
  return kOk;
}

Status TEngine::PXRecAppend(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, false);
}

Status TEngine::PXRecInsert(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, false);
}

Status TEngine::PXRecUpdate(TableHandle handle, RecordHandle record) {
  return m_impl->WriteRecord(handle, record, true);
}

Status TEngine::PXRecDelete(TableHandle handle) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  const std::uint32_t slot = h->slot;
  const std::int64_t rowid = h->rowid;
  // Every handle on the deleted record moves to the record that follows it in its own
  // order; remember where that is before the order changes.
  std::vector<std::pair<Impl::Handle*, std::size_t>> followers;
  for (auto& other : d.handles) {
    if (other && other->open == h->open && other->slot == slot && other->rowid == rowid) {
      followers.emplace_back(&*other, d.Pos(*other));
    }
  }
  const std::uint64_t before = t.Stamp();
  const Status status = d.Change(h->open, h->save, [&](Table& table) { return table.Erase(slot); });
  if (status != kOk) return status;
  for (auto& l : d.locks) {
    if (l && l->open == h->open && l->rowid == rowid) l.reset();
  }
  for (auto& [other, pos] : followers) {
    const std::size_t size = d.IndexOf(*other).rows.Size();
    if (size == 0) {
      d.SetNone(*other);
    } else {
      d.SetPos(*other, std::min(pos, size - 1));
    }
  }
  d.NoteOwnChange(*h, before);
  return kOk;
}

Status TEngine::PXRecGoto(TableHandle handle, std::int32_t recordNumber) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (!d.T(*h).Usable()) return kTableDamaged;
  const std::size_t size = d.IndexOf(*h).rows.Size();
  if (recordNumber < 1 || static_cast<std::size_t>(recordNumber) > size)
    return kInvalidRecordNumber;
  d.SetPos(*h, static_cast<std::size_t>(recordNumber - 1));
  return kOk;
}

Status TEngine::PXRecFirst(TableHandle handle) {
  return m_impl->Navigate(handle, 0);
}
Status TEngine::PXRecLast(TableHandle handle) {
  return m_impl->Navigate(handle, 1);
}
Status TEngine::PXRecNext(TableHandle handle) {
  return m_impl->Navigate(handle, 2);
}
Status TEngine::PXRecPrev(TableHandle handle) {
  return m_impl->Navigate(handle, 3);
}

Status TEngine::PXRecNum(TableHandle handle, std::int32_t* recordNumber) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (recordNumber == nullptr) return kInvalidParameter;
  if (!d.T(*h).Usable()) return kTableDamaged;
  if (!d.HasCurrent(*h)) return kNoCurrentRecord;
  *recordNumber = static_cast<std::int32_t>(d.Pos(*h) + 1);
  return kOk;
}

Status TEngine::PXRecSize(TableHandle handle, std::size_t* size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  if (size == nullptr) return kInvalidParameter;
  std::size_t total = 0;
  for (const FieldDef& f : d.T(*h).Schema().fields)
    total += static_cast<std::size_t>(RawFieldSize(f.shape));
  *size = total;
  return kOk;
}

Status TEngine::PXRawGet(RecordHandle record, void* bytes, std::size_t size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  const auto& fields = b->open->table->Schema().fields;
  std::size_t total = 0;
  for (const FieldDef& f : fields) total += static_cast<std::size_t>(RawFieldSize(f.shape));
  if (bytes == nullptr || size < total) return kInvalidParameter;
  auto* p = static_cast<std::uint8_t*>(bytes);
  std::memset(p, 0, total);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& shape = fields[i].shape;
    const Cell& c = b->values[i];
    switch (shape.type) {
      case FieldType::kAlpha: {
        const std::size_t n =
            c.blank ? 0 : FitBytes(c.bytes, static_cast<std::size_t>(shape.length));
        std::memcpy(p, c.bytes.data(), n);
        break;
      }
      case FieldType::kShort:
        PutLittle<std::int16_t>(p, c.blank ? kBlankShort : static_cast<std::int16_t>(c.integer));
        break;
      case FieldType::kNumber:
      case FieldType::kCurrency:
        PutLittle<double>(p, c.blank ? BlankDouble() : c.number);
        break;
      case FieldType::kDate:
        PutLittle<std::int32_t>(p, c.blank ? kBlankDate : c.integer);
        break;
      default: {
        const std::uint32_t length = c.blank ? 0 : static_cast<std::uint32_t>(c.bytes.size());
        const std::size_t kept =
            std::min<std::size_t>(length, static_cast<std::size_t>(shape.length));
        std::memcpy(p, c.bytes.data(), kept);
        PutLittle<std::uint32_t>(p + shape.length, length);
        break;
      }
    }
    p += RawFieldSize(shape);
  }
  return kOk;
}

Status TEngine::PXRawPut(RecordHandle record, const void* bytes, std::size_t size) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  const auto& fields = b->open->table->Schema().fields;
  std::size_t total = 0;
  for (const FieldDef& f : fields) total += static_cast<std::size_t>(RawFieldSize(f.shape));
  if (bytes == nullptr || size < total) return kInvalidParameter;
  // Check every field first, so a bad block changes nothing.
  const auto* p = static_cast<const std::uint8_t*>(bytes);
  Values values = b->values;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldSpec& shape = fields[i].shape;
    Cell& c = values[i];
    switch (shape.type) {
      case FieldType::kAlpha: {
        std::size_t n = 0;
        while (n < static_cast<std::size_t>(shape.length) && p[n] != 0) ++n;
        c.Clear();
        c.bytes.assign(reinterpret_cast<const char*>(p), n);
        c.blank = n == 0;
        break;
      }
      case FieldType::kShort: {
        c.Clear();
        c.integer = GetLittle<std::int16_t>(p);
        c.blank = false;
        break;
      }
      case FieldType::kNumber:
      case FieldType::kCurrency: {
        c.Clear();
        c.number = GetLittle<double>(p);
        c.blank = std::isnan(c.number);
        if (c.blank) c.number = 0.0;
        break;
      }
      case FieldType::kDate: {
        const auto day = GetLittle<std::int32_t>(p);
        c.Clear();
        if (day != kBlankDate) {
          if (day < kFirstDayNumber || day > kLastDayNumber) return kInvalidDate;
          c.integer = day;
          c.blank = false;
        }
        break;
      }
      default:
        break;  // memo/binary contents stay as they are
    }
    p += RawFieldSize(shape);
  }
  b->values = std::move(values);
  return kOk;
}

// ---- fields ----

namespace {

bool IsType(const FieldSpec& shape, FieldType type) {
  return shape.type == type;
}

}  // namespace

Status TEngine::PXPutShort(RecordHandle record, int field, std::int16_t value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!IsType(d.Shape(*b, field), FieldType::kShort)) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  c.integer = value;
  c.blank = false;
  return kOk;
}

Status TEngine::PXPutDoub(RecordHandle record, int field, double value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!d.Shape(*b, field).IsNumber()) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  if (!std::isnan(value)) {
    c.number = value;
    c.blank = false;
  }
  return kOk;
}

Status TEngine::PXPutAlpha(RecordHandle record, int field, std::string_view text) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  const FieldSpec& shape = d.Shape(*b, field);
  if (!IsType(shape, FieldType::kAlpha)) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  c.bytes.assign(text);
  CutToChars(c.bytes, shape.length);
  c.blank = c.bytes.empty();
  return kOk;
}

Status TEngine::PXPutDate(RecordHandle record, int field, std::int32_t date) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!IsType(d.Shape(*b, field), FieldType::kDate)) return kFieldTypeMismatch;
  if (date != kBlankDate && (date < kFirstDayNumber || date > kLastDayNumber)) return kInvalidDate;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  if (date != kBlankDate) {
    c.integer = date;
    c.blank = false;
  }
  return kOk;
}

Status TEngine::PXPutBlank(RecordHandle record, int field) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  d.CellOf(*b, field).Clear();
  return kOk;
}

Status TEngine::PXGetShort(RecordHandle record, int field, std::int16_t* value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (value == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kShort)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *value = c.blank ? kBlankShort : static_cast<std::int16_t>(c.integer);
  return kOk;
}

Status TEngine::PXGetDoub(RecordHandle record, int field, double* value) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (value == nullptr) return kInvalidParameter;
  if (!d.Shape(*b, field).IsNumber()) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *value = c.blank ? BlankDouble() : c.number;
  return kOk;
}

Status TEngine::PXGetAlpha(RecordHandle record, int field, std::string* text) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (text == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kAlpha)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  if (c.blank) {
    text->clear();
  } else {
    *text = c.bytes;
  }
  return kOk;
}

Status TEngine::PXGetDate(RecordHandle record, int field, std::int32_t* date) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (date == nullptr) return kInvalidParameter;
  if (!IsType(d.Shape(*b, field), FieldType::kDate)) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  *date = c.blank ? kBlankDate : c.integer;
  return kOk;
}

Status TEngine::PXFldBlank(RecordHandle record, int field, bool* blank) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (blank == nullptr) return kInvalidParameter;
  *blank = d.CellOf(*b, field).blank;
  return kOk;
}

Status TEngine::PXGetBlob(RecordHandle record, int field, std::string* bytes) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (bytes == nullptr) return kInvalidParameter;
  if (!d.Shape(*b, field).IsBlob()) return kFieldTypeMismatch;
  const Cell& c = d.CellOf(*b, field);
  if (c.blank) {
    bytes->clear();
  } else {
    *bytes = c.bytes;
  }
  return kOk;
}

Status TEngine::PXPutBlob(RecordHandle record, int field, std::string_view bytes) {
  Impl& d = *m_impl;
  Status status = kOk;
  Impl::Buffer* b = d.FieldBuffer(record, field, &status);
  if (b == nullptr) return status;
  if (!d.Shape(*b, field).IsBlob()) return kFieldTypeMismatch;
  Cell& c = d.CellOf(*b, field);
  c.Clear();
  c.bytes.assign(bytes);
  c.blank = bytes.empty();
  return kOk;
}

// ---- search ----

Status TEngine::PXSrchKey(TableHandle handle, RecordHandle record, int keyFieldCount, int mode) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  if (t.Schema().keyFieldCount == 0) return kIndexNotFound;
  if (keyFieldCount < 1 || keyFieldCount > t.Schema().keyFieldCount) return kInvalidParameter;
  return d.Search(*h, *b, t.Primary(), keyFieldCount, mode);
}

Status TEngine::PXSrchFld(TableHandle handle, RecordHandle record, int indexId, int mode,
                          int fieldCount) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  if (h == nullptr) return kInvalidTableHandle;
  Impl::Buffer* b = d.GetBuffer(record);
  if (b == nullptr) return kInvalidRecordHandle;
  Table& t = d.T(*h);
  if (!t.Usable()) return kTableDamaged;
  Table::Index* index = indexId == kPrimaryIndexId ? nullptr : t.FindIndex(indexId);
  if (index == nullptr) {
    // The first key field has no secondary index of its own: the primary index serves.
    if (indexId == 1 && t.Schema().keyFieldCount >= 1) {
      return d.Search(*h, *b, t.Primary(), 1, mode);
    }
    return kIndexNotFound;
  }
  return d.Search(*h, *b, *index, fieldCount, mode);
}

Status TEngine::PXRecGotoSame(TableHandle handle, TableHandle source) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::Handle* h = d.GetHandle(handle);
  Impl::Handle* s = d.GetHandle(source);
  if (h == nullptr || s == nullptr) return kInvalidTableHandle;
  if (h->open != s->open) return kRecordHandleOfOtherTable;
  if (!d.HasCurrent(*s)) return kNoCurrentRecord;
  d.SetSlot(*h, s->slot);
  return kOk;
}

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
