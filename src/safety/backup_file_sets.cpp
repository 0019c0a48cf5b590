#include "safety/backup_file_sets.h"

#include <algorithm>
#include <cctype>
#include <system_error>

#include "base/data_dir.h"
#include "base/file_utils.h"

namespace safety {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

BackupEntry EntryOf(std::string name, const std::filesystem::path& path, std::int64_t size) {
  return BackupEntry{std::move(name), path, size};
}

}  // namespace

bool IsTanFileName(std::string_view name) {
  return Lower(name).find("kontotan.") != std::string::npos;
}

int DataFileIndex(std::string_view name) {
  for (std::size_t i = 0; i < kBackupDataFiles.size(); ++i) {
    if (base::SameNameIgnoringCase(name, kBackupDataFiles[i])) return static_cast<int>(i);
  }
  return -1;
}

std::vector<BackupEntry> BuildBackupList(std::size_t* headCount) {
  std::vector<BackupEntry> list;
  // The TAN folder: its ordinary files, in the order the folder lists them (sorted here,
  // so a backup is the same from run to run).
  if (const auto tanDir = base::ResolveDataFile(kTanDirectory)) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(*tanDir, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
      std::error_code typeError;
      if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
      names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string relative = std::string(kTanDirectory) + "/" + name;
      list.push_back(EntryOf(Lower(name), *tanDir / name, base::FileSizeKB(relative)));
    }
  }
  for (std::string_view name : kBackupOptionalFiles) {
    if (!base::FileExists(name)) continue;
    list.push_back(
        EntryOf(std::string(name), *base::ResolveDataFile(name), base::FileSizeKB(name)));
  }
  const std::size_t head = list.size();
  if (headCount != nullptr) *headCount = head;
  for (std::string_view name : kBackupDataFiles) {
    const bool exists = base::FileExists(name);
    const std::int64_t size = exists ? base::FileSizeKB(name) : 0;
    BackupEntry entry = EntryOf(
        std::string(name), exists ? *base::ResolveDataFile(name) : std::filesystem::path(), size);
    auto place = std::find_if(list.begin() + static_cast<std::ptrdiff_t>(head), list.end(),
                              [&](const BackupEntry& e) { return e.sizeKB <= size; });
    list.insert(place, std::move(entry));
  }
  return list;
}

MissingFiles FindMissingFiles() {
  MissingFiles missing;
  for (std::string_view name : kStartDataFiles) {
    if (!base::FileExists(name)) missing.dataFiles.emplace_back(name);
  }
  for (std::string_view name : kStartProgramFiles) {
    if (!base::FileExists(name)) missing.programFiles.emplace_back(name);
  }
  return missing;
}

}  // namespace safety
