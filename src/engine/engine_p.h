#pragma once

// The engine's state (TEngine::Impl) and the helpers its operations share. The
// operations are in engine.cpp (engine, tables, indexes), engine_records.cpp (records,
// fields, search) and engine_transactions.cpp (locks, transactions, the data set).

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/collation_p.h"
#include "engine/data_set_p.h"
#include "engine/engine.h"
#include "engine/sha256_p.h"
#include "engine/table_file_p.h"
#include "engine/table_p.h"

namespace engine {

// A quiet NaN with a payload of its own; SQLite stores any NaN as NULL, which reads
// back as blank, so every NaN counts as the blank number.
inline constexpr std::uint64_t kBlankDoubleBits = 0x7FF800000000B1ACULL;

inline char AsciiUpper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return true;
}

inline bool IsPlainTableName(std::string_view name) {
  if (name.empty() || name.size() > 250 || name == "." || name == "..") return false;
  for (char c : name) {
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  return name.find("..") == std::string_view::npos;
}

// What tells a file on the disk from its former self: inode, size and last change.
inline std::string FileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

inline std::optional<std::filesystem::path> DefaultResolver(const std::filesystem::path& directory,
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
inline void CutToChars(std::string& text, int chars) {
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
inline std::size_t FitBytes(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return text.size();
  std::size_t n = bytes;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

// The SQLite table name for a new table: the leading letters, digits and '_' of its
// name ("BUCH" for "BUCH", "BUCH 1" and "BUCH~"), upper-case.
inline std::string SqlNameFor(std::string_view tableName) {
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
inline void PutLittle(std::uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);  // the supported targets are little-endian
}

template <class T>
inline T GetLittle(const std::uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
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
  std::unique_ptr<DataSetFile> readView;  // a reader's read lock (PXDataSetRead)
  std::string lockHolder;                 // who held the directory when PXDataSetOpen was refused
  std::vector<std::unique_ptr<OpenTable>> tables;
  std::vector<std::optional<Handle>> handles;
  std::vector<std::optional<Buffer>> buffers;
  std::vector<std::optional<Lock>> locks;
  bool transActive = false;
  bool transAborted = false;
  std::uint64_t reloads = 0;  // ReloadCount()
  // Ids PXKeyMap handed out for composite indexes not yet added, per table file.
  std::map<std::string, std::map<std::string, int>> mappedIds;
  // The files PXFileIndexReadBack reads while their table is not open, by table key; one
  // that changed on the disk since (another inode, size or time) is opened anew. Dropped
  // when the table is opened.
  struct FileReader {
    std::unique_ptr<TableFile> file;
    TableSchema schema;
    std::string identity;
  };
  std::map<std::string, FileReader> fileReaders;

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
    fileReaders.erase(path.lexically_normal().string());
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

  // The file of table `name` for a read: the open table's, else one of its own.
  Status FileForRead(std::string_view name, TableFile** file, int* keyFields) {
    std::filesystem::path path;
    Status status = Resolve(name, &path);
    if (status != kOk) return status;
    if (OpenTable* open = FindOpen(path)) {
      if (!open->table->Usable()) {
        lastDetail = path.filename().string() + ": Tabelle nach einem Fehler nicht lesbar";
        return kTableDamaged;
      }
      *file = &open->table->File();
      *keyFields = open->table->Schema().keyFieldCount;
      return kOk;
    }
    const std::string key = path.lexically_normal().string();
    const std::string identity = FileIdentity(path);
    auto it = fileReaders.find(key);
    if (it == fileReaders.end() || it->second.identity != identity || identity.empty()) {
      if (it != fileReaders.end()) fileReaders.erase(it);
      FileReader reader;
      status = TableFile::Open(path, &reader.file, &reader.schema, &lastDetail);
      if (status != kOk) return status;
      status = CheckPassword(reader.schema, path);
      if (status != kOk) return status;
      // Taken before the open: a change made since shows as a difference next time.
      reader.identity = identity;
      it = fileReaders.emplace(key, std::move(reader)).first;
    }
    *file = it->second.file.get();
    *keyFields = it->second.schema.keyFieldCount;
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
    // Dropping an index in use is refused, so the handle's index exists, unless a rollback
    // took back the index its transaction added: then the primary order stands in until
    // the handle's user adds it again (store::TDbCursor does at its next operation).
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
    ++reloads;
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

}  // namespace engine
