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

Status TEngine::PXFileIndexReadBack(std::string_view name, const std::vector<int>& indexFields,
                                    const std::vector<FileValue>& probe, int equalCount,
                                    const std::vector<int>& readFields,
                                    const FileRecordVisit& visit) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!visit) return kInvalidParameter;
  TableFile* file = nullptr;
  int keyFields = 0;
  Status status = d.FileForRead(name, &file, &keyFields);
  if (status != kOk) return status;
  std::string detail;
  status = file->ReadIndexRange(indexFields, keyFields, probe, equalCount, false, readFields, visit,
                                &detail);
  if (status != kOk && !detail.empty()) d.lastDetail = detail;
  return status;
}

Status TEngine::PXFileIndexRead(std::string_view name, const std::vector<int>& indexFields,
                                const std::vector<FileValue>& probe, int equalCount,
                                const std::vector<int>& readFields, const FileRecordVisit& visit) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!visit) return kInvalidParameter;
  TableFile* file = nullptr;
  int keyFields = 0;
  Status status = d.FileForRead(name, &file, &keyFields);
  if (status != kOk) return status;
  std::string detail;
  status = file->ReadIndexRange(indexFields, keyFields, probe, equalCount, true, readFields, visit,
                                &detail);
  if (status != kOk && !detail.empty()) d.lastDetail = detail;
  return status;
}

Status TEngine::PXFileRead(std::string_view name, const std::vector<int>& readFields,
                           const FileRecordVisit& visit) {
  Impl& d = *m_impl;
  if (!d.started) return kNotInitialized;
  if (!visit) return kInvalidParameter;
  TableFile* file = nullptr;
  int keyFields = 0;
  Status status = d.FileForRead(name, &file, &keyFields);
  if (status != kOk) return status;
  std::string detail;
  status = file->ReadAll(readFields, visit, &detail);
  if (status != kOk && !detail.empty()) d.lastDetail = detail;
  return status;
}

}  // namespace engine
