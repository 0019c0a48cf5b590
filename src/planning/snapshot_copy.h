#pragma once

// The copies a snapshot is made of: one file copied whole and synced to disk. Each answers
// 0 or the number the snapshot layer reports for the failure (snapshot_errors.h).

#include <filesystem>

namespace planning {

// An object-stream file (KONTO.DAT, ...): the file error number of the open, read or
// write that failed, kErrorShortWrite when the disk took fewer bytes than were read.
int CopyDataFile(const std::filesystem::path& from, const std::filesystem::path& to);

// A table file: copied byte for byte while a shared lock of SQLite on it keeps every
// writer out, so the copy is the table as of its last commit (no change can be half in
// it: a table whose step is open holds its lock until the commit). The engine status of
// the failure (kDiskFull, kTableDamaged, ...), 0 on success.
int CopyTableFile(const std::filesystem::path& from, const std::filesystem::path& to);

// Syncs `path` to disk; the file error number, 0 on success.
int SyncFile(const std::filesystem::path& path);

}  // namespace planning
