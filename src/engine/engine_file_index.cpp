// The engine's operations on indexes kept in the table files: PXKeyToFile and
// PXFileIndexReadBack (engine.h).

#include <sys/stat.h>

#include "engine/engine_p.h"

namespace engine {

namespace {

// What tells a file on the disk from its former self: inode, size and last change.
std::string FileIdentity(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

Status TEngine::PXKeyToFile(std::string_view name, const std::vector<int>& fields) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  Impl::OpenTable* open = nullptr;
  Status status = d.AcquireByName(name, &open);
  if (status != kOk) return status;
  Table& t = *open->table;
  const int keyFields = t.Schema().keyFieldCount;
  if (!t.Usable()) {
    status = kTableDamaged;
  } else if (!t.File().HasFileIndex(fields, keyFields)) {
    status = d.Change(open, true, [&](Table& table) {
      return table.File().WriteFileIndex(fields, table.Schema().keyFieldCount);
    });
  }
  const Status closed = d.Release(open);
  return status != kOk ? status : closed;
}

Status TEngine::PXFileIndexReadBack(std::string_view name, const std::vector<int>& indexFields,
                                    const std::vector<FileValue>& probe, int equalCount,
                                    const std::vector<int>& readFields,
                                    const FileRecordVisit& visit) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!visit) return kInvalidParameter;
  std::filesystem::path path;
  Status status = d.Resolve(name, &path);
  if (status != kOk) return status;
  TableFile* file = nullptr;
  int keyFields = 0;
  if (Impl::OpenTable* open = d.FindOpen(path)) {
    if (!open->table->Usable()) {
      d.lastDetail = path.filename().string() + ": Tabelle nach einem Fehler nicht lesbar";
      return kTableDamaged;
    }
    file = &open->table->File();
    keyFields = open->table->Schema().keyFieldCount;
  } else {
    const std::string key = path.lexically_normal().string();
    const std::string identity = FileIdentity(path);
    auto it = d.fileReaders.find(key);
    if (it == d.fileReaders.end() || it->second.identity != identity || identity.empty()) {
      if (it != d.fileReaders.end()) d.fileReaders.erase(it);
      Impl::FileReader reader;
      status = TableFile::Open(path, &reader.file, &reader.schema, &d.lastDetail);
      if (status != kOk) return status;
      status = d.CheckPassword(reader.schema, path);
      if (status != kOk) return status;
      // Taken before the open: a change made since shows as a difference next time.
      reader.identity = identity;
      it = d.fileReaders.emplace(key, std::move(reader)).first;
    }
    file = it->second.file.get();
    keyFields = it->second.schema.keyFieldCount;
  }
  std::string detail;
  status =
      file->ReadIndexBack(indexFields, keyFields, probe, equalCount, readFields, visit, &detail);
  if (status != kOk && !detail.empty()) d.lastDetail = detail;
  return status;
}

}  // namespace engine
