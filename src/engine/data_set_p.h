#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/status.h"

namespace engine {

// The lock of a data directory: an OS file lock (flock) on the directory itself, held by
// the one process that writes there, which names itself in "KASSIOPA.LCK" for as long as
// it holds the lock. The lock goes with the process, so a killed holder leaves no stale
// lock behind (only a stale name, which the next holder overwrites).
class DirectoryLock {
public:
  static constexpr const char* kFileName = "KASSIOPA.LCK";

  // kDirectoryLocked with `holder` set to the holder's own line when another process
  // (or another engine of this one) holds the lock.
  static Status Take(const std::filesystem::path& directory, std::string_view client,
                     std::unique_ptr<DirectoryLock>* out, std::string* holder, std::string* detail);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

private:
  DirectoryLock() = default;
  int m_fd = -1;
  std::filesystem::path m_holderFile;
};

// The data set's own file: the main database of the connection every table file of the
// directory is attached to (journal_mode=DELETE, synchronous=FULL: SQLite then commits
// all files of a transaction at once through its super-journal). It holds the note of
// the last transaction that left one (docs/formats/data_set_step.md).
class DataSetFile {
public:
  // kWrite: the writer's file (made when missing, its stale journal removed); kRead: an
  // existing file as a reader beside a writer opens it, changing nothing.
  enum class Use { kWrite, kRead };
  static Status Open(const std::filesystem::path& path, std::unique_ptr<DataSetFile>* out,
                     std::string* detail, Use use = Use::kWrite);
  const std::filesystem::path& Path() const { return m_path; }
  ~DataSetFile();
  DataSetFile(const DataSetFile&) = delete;
  DataSetFile& operator=(const DataSetFile&) = delete;

  sqlite3* Connection() const { return m_db; }
  bool InTransaction() const { return sqlite3_get_autocommit(m_db) == 0; }
  // Stores `note` in the open transaction (beginning one when none is open).
  Status WriteNote(std::string_view note);
  Status ReadNote(std::string* note);
  // The note as a connection of its own reads it from `path` (after a commit that
  // answered an error: whether it reached the disk).
  static Status ReadCommittedNote(const std::filesystem::path& path, std::string* note,
                                  std::string* detail);
  // Takes the file's read lock until Rollback: no step can commit while it is held.
  Status BeginRead();
  // Removes the note in a commit of its own (outside a transaction).
  Status ClearNote();
  Status Commit();
  Status Rollback();
  std::string LastError() const;

private:
  DataSetFile() = default;
  std::filesystem::path m_path;
  sqlite3* m_db = nullptr;
};

}  // namespace engine
