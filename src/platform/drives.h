#pragma once

// Drive letters of the old media (A:, B:, ...) mapped to folders in the [Drives]
// section of win.ini:
//
//   [Drives]
//   A=/media/usb
//   A.Capacity=1457664
//
// An unmapped drive does not exist. A mapped drive reports total = free + the size of
// the files in its folder, so "the diskette is empty" means the folder is empty. With a
// capacity (bytes, or with suffix K or M for 1024 and 1024 * 1024) free is capacity
// minus the size of the files, never below 0; without one, free is the free space of
// the file system the folder lies on.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

struct DriveSpace {
  std::uint64_t total = 0;  // bytes
  std::uint64_t free = 0;   // bytes
  std::uint64_t used = 0;   // bytes of the files in the folder (sub-folders included)
};

// The folder drive `letter` (either case) is mapped to, if any.
std::optional<std::filesystem::path> DriveFolder(char letter);
bool DriveExists(char letter);
// The drive is mapped and its folder is there ("a diskette is in the drive").
bool DriveReady(char letter);
// nullopt when the drive is not mapped or its folder is missing.
std::optional<DriveSpace> DriveSpaceOf(char letter);

// "A:\KASSIOPA\BUCH.DB" or "a:/x" -> <folder of A>/KASSIOPA/BUCH.DB. nullopt for an
// unmapped drive, a path without a drive letter, or one that climbs out with "..".
std::optional<std::filesystem::path> ResolveDrivePath(std::string_view dosPath);

// Parses "1457664", "1440K", "2M"; nullopt for anything else.
std::optional<std::uint64_t> ParseCapacity(std::string_view text);

}  // namespace platform
