#pragma once

// Opening the files the program writes. A symbolic link in the place of a file the
// program creates or writes (KASSIOPA.LCK, KASSIOPA.LOG, a data file's new version, a
// safety copy) is not followed: the open fails (ELOOP) instead of writing wherever the
// link points. Every descriptor is close-on-exec, so a program started from here (a
// printer spooler, a help viewer) inherits none of the data files.
//
// Only the last component of the path is checked: a data directory that is itself
// reached through a link (a home folder on another disk) works as before.

#include <cstdio>
#include <filesystem>

namespace base {

// open(2) with O_NOFOLLOW | O_CLOEXEC added to `flags`; new files get `mode` less the
// umask. Answers the descriptor, or -1 with errno set.
int OpenNoFollow(const std::filesystem::path& path, int flags, unsigned mode = 0666);

// The same as a stdio stream. `mode` is one of "rb", "r+b", "wb" (create or truncate),
// "ab" (create or append) and "wxb" (create; fails when the name exists). nullptr with
// errno set on failure (EINVAL for another mode).
std::FILE* FopenNoFollow(const std::filesystem::path& path, const char* mode);

// Copies the regular file `from` over `to` (created or truncated; a link at `to` is not
// followed). False on any failure; a half-written `to` is then removed.
bool CopyFileNoFollow(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace base
