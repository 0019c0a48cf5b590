/*
 * Runs one load or save of a data file from path lookup to final status. The public operations
 * resolve the name, open a stream, call the virtual ReadStep or WriteStep and close the stream
 * before judging the result. Steps report failure through the stream's status alone, and Fail
 * turns that into the stored status, the beep and the false answer.
 */
#include "base/obj_file.h"

#include <optional>
#include <utility>

#include "base/beep.h"
#include "base/data_dir.h"

namespace base {

TObjFile::TObjFile(std::string name) : m_name(std::move(name)) {}

TObjFile::~TObjFile() = default;

bool TObjFile::Fail(StreamStatus status) {
  m_status = status;
  Beep();
  return false;
}

bool TObjFile::Load() {
  // Dropped first, so a failed load cannot leave the object of an earlier one to be taken.
  m_loaded.reset();
  m_status = StreamStatus::kOk;
  const std::optional<std::filesystem::path> path = ResolveDataPath(m_name);
  if (!path) return Fail(StreamStatus::kOpenError);
  TFileReader in(*path, kObjFileBufferSize);
  in.SetRegistry(m_registry);
  if (in.Ok()) ReadStep(in);
  in.Close();
  if (!in.Ok()) {
    m_loaded.reset();
    return Fail(in.Status());
  }
  return true;
}

bool TObjFile::Save() {
  m_status = StreamStatus::kOk;
  const std::optional<std::filesystem::path> path = ResolveDataPath(m_name);
  if (!path) return Fail(StreamStatus::kOpenError);
  TFileWriter out(*path, FileWriteMode::kReplace, kObjFileBufferSize);
  if (out.Ok()) WriteStep(out);
  // Close also reports errors from the steps before it, so this one test covers opening, writing
  // and replacing.
  if (!out.Close()) return Fail(out.Status());
  return true;
}

bool TObjFile::Update() {
  m_status = StreamStatus::kOk;
  const std::optional<std::filesystem::path> path = ResolveDataPath(m_name);
  if (!path) return Fail(StreamStatus::kOpenError);
  TFileWriter out(*path, FileWriteMode::kUpdate, kObjFileBufferSize);
  if (out.Ok()) WriteStep(out);
  if (!out.Close()) return Fail(out.Status());
  return true;
}

void TObjFile::ReadStep(TObjectReader& in) {
  std::unique_ptr<TStreamable> object = in.ReadObject();
  if (!in.Ok()) return;
  if (m_expectedType != 0 && (!object || object->TypeNumber() != m_expectedType)) {
    in.SetError(StreamStatus::kBadData);
    return;
  }
  m_loaded = std::move(object);
}

void TObjFile::WriteStep(TObjectWriter& out) {
  out.WriteObject(m_object);
}

}  // namespace base
