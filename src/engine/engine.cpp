#include "engine/engine_p.h"

namespace engine {

double BlankDouble() {
  double d;
  std::memcpy(&d, &kBlankDoubleBits, sizeof d);
  return d;
}

bool PXIsBlankDouble(double value) {
  return std::isnan(value);
}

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
  d.fileReaders.clear();
  d.passwords.clear();
  d.readView.reset();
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

}  // namespace engine
