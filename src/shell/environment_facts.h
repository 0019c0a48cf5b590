#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "shell/diagnostic_log.h"

namespace shell {

// The facts of the start-up report for this machine:
// - "Windows=" the kernel's major.minor release (uname), "DOS=" the C library's
//   version as a word (major in the low byte, minor in the high byte);
// - the data directory's full path;
// - free bytes only when the data directory lies on a drive: a path beginning with a
//   drive letter and a colon, or a folder inside one mapped to a drive letter in the
//   profile's [Drives] section; else none ("Ungültiges Laufwerk");
// - MemAvail the memory the system can still hand out (MemAvailable), MaxAvail the same
//   limited by the process's address-space and data limits;
// - the [Paradox Engine] and [PdoxWin] sections of the profile.
EnvironmentFacts GatherEnvironmentFacts(const std::filesystem::path& dataDirectory);

// The drive letter of a path written as "C:..." or nullopt.
std::optional<char> DriveLetterOf(std::string_view path);
// The drive letter whose mapped folder holds `directory`, or nullopt.
std::optional<char> MappedDriveOf(const std::filesystem::path& directory);

}  // namespace shell
