#pragma once

// Builds installation media: folders disk1, disk2, ... of at most one diskette's
// capacity each, the files compressed as SZDD by Debian's mscompress (the files keep
// their names; the installer expands them by content), and the script DAT.LST on the
// first disk that numbers the files per disk. Files are laid out in the order given;
// a disk is closed when the next file does not fit. A single file larger than a whole
// disk gets a disk of its own (reported in `oversize`). Every compressed file is
// checked by expanding it with libmspack; one that does not come back byte for byte is
// stored as it is (reported in `plain`).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace setup {

inline constexpr std::uint64_t kDiskCapacity = 1457664;  // a 3.5" HD diskette, 1.44 MB

struct MediaFile {
  std::filesystem::path source;
  std::string name;       // on the media and in the target
  bool dataFile = false;  // "%": kept when an installation's data are kept
  std::string subFolder;  // DOS form for the script: "" or "KTO_TAN\"
  bool compress = true;
};

struct MediaLayout {
  std::string target;       // [Target] drive
  std::string mainProgram;  // [MainProg] File
  std::string title;        // [Title] WinTitle
  std::uint64_t capacity = kDiskCapacity;
  // Files put uncompressed on the first disk beside DAT.LST and outside the script
  // (the setup program itself).
  std::vector<std::filesystem::path> firstDiskExtras;
};

struct MediaResult {
  bool ok = false;
  std::string error;
  int disks = 0;
  std::vector<std::string> oversize;
  std::vector<std::string> plain;  // to be compressed, but stored as they are (see .cpp)
};

// True when libmspack expands `packed` to exactly the bytes of `source`.
bool ExpandsTo(const std::filesystem::path& packed, const std::filesystem::path& source);

MediaResult BuildMedia(const MediaLayout& layout, const std::vector<MediaFile>& files,
                       const std::filesystem::path& output);

// The script text for files already placed on disks (disk numbers in `disks`).
std::string ScriptText(const MediaLayout& layout, const std::vector<MediaFile>& files,
                       const std::vector<int>& disks, int diskCount);

// Compresses `source` to `target` as SZDD with mscompress; false when that fails.
bool CompressSzdd(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace setup
