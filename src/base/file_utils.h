#pragma once

// Small file operations used by backup, restore, import, diskette clearing and page
// printing. None of them throws or stops the program on a file error: a failure is the
// answer (false, 0 or -1) and nothing else.
//
// Names are resolved like data files (data_dir.h, ResolvePath): relative to the data
// directory, or absolute; '/' or '\' separate folders; every component is found
// whatever its case; a name that does not exist yet means its upper-case spelling.
// Names with ".." are refused (treated as not existing / not done).

#include <cstdint>
#include <string_view>

namespace base {

// True when `name` is not empty and names a file that can be opened for reading.
bool FileExists(std::string_view name);

// Deletes the file when it exists. Answers true when a file was deleted.
bool DeleteFileIfExists(std::string_view name);

// Deletes every file (whatever its permissions; not folders) that the DOS wildcard
// pattern finds, e.g. "*.TMP", "KTO_TAN/kontotan.*", "import.$$$\*.*". The folder part
// (if any) names the folder searched; the files are deleted there. Answers the number
// of files deleted.
int DeleteMatching(std::string_view pattern);

// DOS wildcard match of a file name, ignoring ASCII case: '*' any run of characters,
// '?' any one character. As in DOS, "X.*" also finds "X" without an extension, and
// "*.*" finds every name.
bool MatchesDosPattern(std::string_view name, std::string_view pattern);

// The file's size in bytes rounded up to a multiple of 1024 (0 stays 0; 1 gives 1024),
// -1 when the file cannot be opened. The unit is bytes, in 1024-byte steps, the way a
// medium's free space is compared against it.
std::int64_t FileSizeKB(std::string_view name);

// Creates the folder (not its parents). An existing folder or any error is ignored;
// answers whether the folder exists afterwards.
bool MakeDir(std::string_view name);

// Creates the folder `name` when missing, deletes every file in it, and removes the
// folder itself when `remove` is true (a folder that still holds sub-folders stays).
// Answers true when every file could be deleted (and, with `remove`, the folder is gone).
bool ClearDir(std::string_view name, bool remove);

// True when `name` is a folder that can be entered.
bool DirExists(std::string_view name);

}  // namespace base
