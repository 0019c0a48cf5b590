#include "safety/user_file.h"

#include <filesystem>
#include <optional>

#include "base/beep.h"
#include "base/data_dir.h"
#include "base/object_stream.h"
#include "store/data_set_transaction.h"

namespace safety {

void TUserFile::ReadStep(base::TObjectReader& in) {
  // Read into a copy, so a damaged file leaves the caller's record as it was.
  UserRecord loaded;
  if (in.ReadObjectInto(loaded)) m_record = std::move(loaded);
}

void TUserFile::WriteStep(base::TObjectWriter& out) {
  out.WriteObject(&m_record);
}

namespace {

// A user file outside the data directory (a backup folder given by its full path):
// TObjFile keeps to the data directory, so this reads it the same way by hand.
base::StreamStatus LoadAbsolute(const std::filesystem::path& directory, UserRecord& record) {
  const std::optional<std::filesystem::path> path =
      base::ResolvePath((directory / UserRecord::kFileName).string());
  base::StreamStatus status = base::StreamStatus::kOpenError;
  if (path) {
    base::TFileReader in(*path);
    UserRecord loaded;
    if (in.Ok()) in.ReadObjectInto(loaded);
    status = in.Status();
    if (status == base::StreamStatus::kOk) record = std::move(loaded);
  }
  if (status != base::StreamStatus::kOk) base::Beep();
  return status;
}

}  // namespace

base::StreamStatus LoadUserFile(const std::string& directory, UserRecord& record) {
  const std::filesystem::path dir(directory);
  if (dir.is_absolute()) return LoadAbsolute(dir, record);
  std::string name = UserRecord::kFileName;
  if (!directory.empty()) {
    name = directory;
    if (name.back() != '/' && name.back() != '\\') name += '/';
    name += UserRecord::kFileName;
  }
  TUserFile file(name, record);
  file.Load();
  return file.Status();
}

base::StreamStatus SaveUserFile(const UserRecord& record) {
  UserRecord copy = record;
  TUserFile file(UserRecord::kFileName, copy);
  // A step of the data set of its own, or a part of the one open around it: the user
  // file is then stored with that step's tables and files, or not at all.
  store::TDataSetTransaction step;
  if (!step.Save(file)) return file.Status();
  if (!step.Commit()) return base::StreamStatus::kWriteError;
  return base::StreamStatus::kOk;
}

}  // namespace safety
