#pragma once

// The data directory and the case-insensitive resolution of names in it.
//
// All data files lie in one directory: the current directory unless SetDataDirectory
// chose another (tests use a fresh temporary one, tests/support/temp_data_dir.h). Data
// files were named without regard to case ("Trans.Dat", "TRANS.DAT" and "trans.dat"
// are one file), so every name goes through the resolver: an existing entry is found
// whatever its case (an exact match wins, then the upper-case spelling, then the first
// in byte order); a name that does not exist yet resolves to its upper-case spelling,
// under which a new file is then created. Case is folded for ASCII letters only.
//
// Safety: names from outside (media, packages, the user) are plain file names. Anything
// with a path separator ('/' or '\'), a drive colon, ".." or a NUL is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The data directory: the one set by SetDataDirectory, else the current directory.
std::filesystem::path DataDirectory();
// Sets the data directory; an empty path means "the current directory" again.
void SetDataDirectory(const std::filesystem::path& directory);
// What SetDataDirectory last set (empty: the current directory). For scoped helpers
// that restore it.
std::filesystem::path DataDirectorySetting();

// True for a plain file name: not empty, not "." and without '/', '\', ':', ".." or NUL.
bool IsPlainFileName(std::string_view name);

// ASCII upper-case spelling of a name (other bytes unchanged).
std::string UpperCaseName(std::string_view name);
// Case-insensitive (ASCII) equality of two names.
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// Finds `name` in `directory` whatever its case: the existing entry's path, else
// directory / UpperCaseName(name). nullopt when `name` is not a plain file name.
std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& directory,
                                               std::string_view name);

// A plain file name in the data directory (ResolveIn(DataDirectory(), name)).
std::optional<std::filesystem::path> ResolveDataFile(std::string_view name);

// A program-made path below the data directory, such as "import.$$$/Kassiopa.grp" or
// "KTO_TAN\kontotan.001": components separated by '/' or '\', "." components ignored,
// each component resolved like a plain name. Absolute paths, drive prefixes, ".." and
// empty paths are refused (nullopt), so the result always lies inside the data
// directory.
std::optional<std::filesystem::path> ResolveDataPath(std::string_view path);

// As ResolveDataPath, but an absolute path is also taken (a backup folder elsewhere);
// its components are resolved the same way. ".." is still refused.
std::optional<std::filesystem::path> ResolvePath(std::string_view path);

}  // namespace base
