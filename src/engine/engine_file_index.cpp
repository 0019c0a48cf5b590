// The engine's operations on indexes kept in the table files: PXKeyToFile and
// PXFileIndexReadBack, PXFileIndexRead and PXFileRead (engine.h).

#include "engine/engine_p.h"

namespace engine {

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

namespace {

// The one frame of every read of a table's file without loading it: the engine started,
// a visitor given, the file found (the open table's or a reader's own), and the read's
// own detail kept as the engine's last detail when it fails.
template <typename EngineImpl, typename Read>
Status ReadTableFile(EngineImpl& d, std::string_view name, const FileRecordVisit& visit,
                     Read read) {
  if (!d.started) return kNotInitialized;
  if (!visit) return kInvalidParameter;
  TableFile* file = nullptr;
  int keyFields = 0;
  Status status = d.FileForRead(name, &file, &keyFields);
  if (status != kOk) return status;
  std::string detail;
  status = read(*file, keyFields, &detail);
  if (status != kOk && !detail.empty()) d.lastDetail = detail;
  return status;
}

}  // namespace

Status TEngine::PXFileIndexReadBack(std::string_view name, const std::vector<int>& indexFields,
                                    const std::vector<FileValue>& probe, int equalCount,
                                    const std::vector<int>& readFields,
                                    const FileRecordVisit& visit) {
  return ReadTableFile(*m_impl, name, visit,
                       [&](TableFile& file, int keyFields, std::string* detail) {
                         return file.ReadIndexRange(indexFields, keyFields, probe, equalCount,
                                                    false, readFields, visit, detail);
                       });
}

Status TEngine::PXFileIndexRead(std::string_view name, const std::vector<int>& indexFields,
                                const std::vector<FileValue>& probe, int equalCount,
                                const std::vector<int>& readFields, const FileRecordVisit& visit) {
  return ReadTableFile(*m_impl, name, visit,
                       [&](TableFile& file, int keyFields, std::string* detail) {
                         return file.ReadIndexRange(indexFields, keyFields, probe, equalCount, true,
                                                    readFields, visit, detail);
                       });
}

Status TEngine::PXFileRead(std::string_view name, const std::vector<int>& readFields,
                           const FileRecordVisit& visit) {
  return ReadTableFile(*m_impl, name, visit, [&](TableFile& file, int, std::string* detail) {
    return file.ReadAll(readFields, visit, detail);
  });
}

}  // namespace engine
