#pragma once

// The media of a backup or a restore, and the questions a run asks about them.
//
// A medium is a folder: a drive letter's mapped folder (platform/drives.h: the user
// changes "diskettes" by changing what lies there) or one folder of a list given on
// kassiopa-cli's command line (the next one is the next medium). Its free space is the
// mapped capacity less the files in it, or the free space of its file system.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace safety {

// The modes of the media boxes: 4 writing a backup, 5 reading one.
enum class MediaMode { kWrite = 4, kRead = 5 };

struct MediumSpace {
  std::uint64_t total = 0;
  std::uint64_t free = 0;
};

class TBackupMedia {
public:
  virtual ~TBackupMedia() = default;
  // The folder of the medium in place; nullopt when there is none (no diskette).
  virtual std::optional<std::filesystem::path> Folder() const = 0;
  // nullopt when the medium cannot be read ("the drive's size reads as an error").
  virtual std::optional<MediumSpace> Space() const = 0;
  // The letter shown in the boxes ("A"); for a list of folders the medium's number.
  virtual std::string DriveText() const = 0;
  // After NextMedia was answered with OK: the next medium is in place. False when there
  // is none (the end of a list of folders).
  virtual bool Advance() = 0;
};

// What a run asks the user and how it shows progress. The dialogs answer with their
// boxes; kassiopa-cli answers from its list of folders.
class TMediaQuestions {
public:
  virtual ~TMediaQuestions() = default;
  // NoMedia: true for OK (try again), false for Cancel.
  virtual bool NoMedia(MediaMode mode, const std::string& drive) = 0;
  // NextMedia: true for OK (the next medium is in place), false for Cancel.
  virtual bool NextMedia(MediaMode mode, const std::string& drive) = 0;
  // Called before every block of a copy (the dialog lets its window messages run here);
  // true when the user cancelled.
  virtual bool Cancelled() = 0;
  // `name` is about to be copied / was copied to `target`.
  virtual void Copying(const std::string& /*name*/) {}
  virtual void Copied(const std::string& /*name*/, const std::filesystem::path& /*target*/) {}
};

// The space of a folder taken as a medium: with `capacity`, free = capacity less the
// size of the files in it (never below 0); without, the free space of its file system.
// nullopt when the folder is not there.
std::optional<MediumSpace> FolderSpace(const std::filesystem::path& folder,
                                       std::optional<std::uint64_t> capacity);

// The medium of a mapped drive (A, B, ...).
class TDriveMedia : public TBackupMedia {
public:
  explicit TDriveMedia(char letter) : m_letter(letter) {}
  std::optional<std::filesystem::path> Folder() const override;
  std::optional<MediumSpace> Space() const override;
  std::string DriveText() const override;
  bool Advance() override { return true; }

private:
  char m_letter;
};

// A list of folders, one medium each, in order. A folder that is the mapped folder of a
// drive takes that drive's capacity.
class TFolderListMedia : public TBackupMedia {
public:
  explicit TFolderListMedia(std::vector<std::filesystem::path> folders);
  std::optional<std::filesystem::path> Folder() const override;
  std::optional<MediumSpace> Space() const override;
  std::string DriveText() const override;
  bool Advance() override;
  std::size_t Index() const { return m_index; }

private:
  std::vector<std::filesystem::path> m_folders;
  std::vector<std::optional<std::uint64_t>> m_capacities;
  std::size_t m_index = 0;
};

// One folder that the user fills anew for every medium (a folder chosen in the path
// dialog that is no drive): NextMedia's OK means the next medium is there.
class TFixedFolderMedia : public TBackupMedia {
public:
  explicit TFixedFolderMedia(std::filesystem::path folder);
  std::optional<std::filesystem::path> Folder() const override;
  std::optional<MediumSpace> Space() const override;
  std::string DriveText() const override { return m_folder.string(); }
  bool Advance() override { return true; }

private:
  std::filesystem::path m_folder;
  std::optional<std::uint64_t> m_capacity;
};

// The media of a folder chosen in the path dialog: the drive whose folder it is, else
// the folder itself.
std::unique_ptr<TBackupMedia> MediaOfFolder(const std::filesystem::path& folder);

// The mapped capacity of the drive whose folder is `folder`, if any.
std::optional<std::uint64_t> MappedCapacityOf(const std::filesystem::path& folder);

// True when `folder` is the data directory (or the staging folder inside it): a backup
// or restore there is refused.
bool IsDataDirectory(const std::filesystem::path& folder);

}  // namespace safety
