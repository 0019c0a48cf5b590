#include "safety/backup_media.h"

#include <cctype>
#include <system_error>

#include "base/data_dir.h"
#include "platform/drives.h"
#include "platform/profile.h"

namespace safety {
namespace {

std::uint64_t SizeOfFiles(const std::filesystem::path& folder) {
  std::uint64_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError) && !it->is_symlink(fileError)) {
      const std::uintmax_t size = it->file_size(fileError);
      if (!fileError) total += size;
    }
  }
  return total;
}

std::filesystem::path Canonical(const std::filesystem::path& path) {
  std::error_code error;
  std::filesystem::path result = std::filesystem::weakly_canonical(path, error);
  return error ? path.lexically_normal() : result;
}

}  // namespace

std::optional<MediumSpace> FolderSpace(const std::filesystem::path& folder,
                                       std::optional<std::uint64_t> capacity) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  const std::uint64_t used = SizeOfFiles(folder);
  MediumSpace space;
  if (capacity) {
    space.free = *capacity > used ? *capacity - used : 0;
  } else {
    const std::filesystem::space_info info = std::filesystem::space(folder, error);
    if (error) return std::nullopt;
    space.free = info.available;
  }
  space.total = space.free + used;
  return space;
}

std::optional<std::filesystem::path> TDriveMedia::Folder() const {
  if (!platform::DriveReady(m_letter)) return std::nullopt;
  return platform::DriveFolder(m_letter);
}

std::optional<MediumSpace> TDriveMedia::Space() const {
  const std::optional<platform::DriveSpace> space = platform::DriveSpaceOf(m_letter);
  if (!space) return std::nullopt;
  return MediumSpace{space->total, space->free};
}

std::string TDriveMedia::DriveText() const {
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(m_letter)))) +
         ":";
}

std::optional<std::uint64_t> MappedCapacityOf(const std::filesystem::path& folder) {
  const std::filesystem::path wanted = Canonical(folder);
  platform::Profile profile;
  if (!profile.Load(platform::ProfilePath())) return std::nullopt;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::optional<std::filesystem::path> mapped = platform::DriveFolder(letter);
    if (!mapped || Canonical(*mapped) != wanted) continue;
    const std::optional<std::string> capacity =
        profile.Find("Drives", std::string(1, letter) + ".Capacity");
    return capacity ? platform::ParseCapacity(*capacity) : std::nullopt;
  }
  return std::nullopt;
}

TFolderListMedia::TFolderListMedia(std::vector<std::filesystem::path> folders)
    : m_folders(std::move(folders)) {
  for (const std::filesystem::path& folder : m_folders) {
    m_capacities.push_back(MappedCapacityOf(folder));
  }
}

std::optional<std::filesystem::path> TFolderListMedia::Folder() const {
  if (m_index >= m_folders.size()) return std::nullopt;
  std::error_code error;
  if (!std::filesystem::is_directory(m_folders[m_index], error)) return std::nullopt;
  return m_folders[m_index];
}

std::optional<MediumSpace> TFolderListMedia::Space() const {
  if (m_index >= m_folders.size()) return std::nullopt;
  return FolderSpace(m_folders[m_index], m_capacities[m_index]);
}

std::string TFolderListMedia::DriveText() const {
  if (m_index >= m_folders.size()) return {};
  return m_folders[m_index].string();
}

bool TFolderListMedia::Advance() {
  if (m_index + 1 >= m_folders.size()) return false;
  ++m_index;
  return true;
}

TFixedFolderMedia::TFixedFolderMedia(std::filesystem::path folder)
    : m_folder(std::move(folder)), m_capacity(MappedCapacityOf(m_folder)) {}

std::optional<std::filesystem::path> TFixedFolderMedia::Folder() const {
  std::error_code error;
  if (!std::filesystem::is_directory(m_folder, error)) return std::nullopt;
  return m_folder;
}

std::optional<MediumSpace> TFixedFolderMedia::Space() const {
  return FolderSpace(m_folder, m_capacity);
}

std::unique_ptr<TBackupMedia> MediaOfFolder(const std::filesystem::path& folder) {
  const std::filesystem::path wanted = Canonical(folder);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::optional<std::filesystem::path> mapped = platform::DriveFolder(letter);
    if (mapped && Canonical(*mapped) == wanted) return std::make_unique<TDriveMedia>(letter);
  }
  return std::make_unique<TFixedFolderMedia>(folder);
}

bool IsDataDirectory(const std::filesystem::path& folder) {
  const std::filesystem::path data = Canonical(base::DataDirectory());
  const std::filesystem::path wanted = Canonical(folder);
  if (wanted == data) return true;
  // The staging folder inside it would be cleared by the restore itself.
  return wanted.parent_path() == data &&
         base::SameNameIgnoringCase(wanted.filename().string(), "import.$$$");
}

}  // namespace safety
