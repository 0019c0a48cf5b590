#include "engine/data_set_p.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/no_follow_file.h"
#include "engine/sqlite_util_p.h"

namespace engine {

namespace {

std::string UserName() {
  const passwd* pw = getpwuid(geteuid());
  return pw != nullptr && pw->pw_name != nullptr ? pw->pw_name : std::to_string(geteuid());
}

std::string HostName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) return "?";
  return host;
}

std::string Now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
  return text;
}

}  // namespace

Status DirectoryLock::Take(const std::filesystem::path& directory, std::string_view client,
                           std::unique_ptr<DirectoryLock>* out, std::string* holder,
                           std::string* detail) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *detail = directory.string() + ": " + std::strerror(errno);
    return kAccessDenied;
  }
  const std::filesystem::path holderFile = directory / kFileName;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP &&
      errno != EINVAL) {
    // (A file system without locks, some network shares, gets the data set unlocked, as
    // before there was a lock.)
    const int error = errno;
    ::close(fd);
    if (error != EWOULDBLOCK) {
      *detail = directory.string() + ": " + std::strerror(error);
      return kAccessDenied;
    }
    std::string text;
    if (std::FILE* in = std::fopen(holderFile.c_str(), "rb")) {
      char buffer[512];
      const std::size_t n = std::fread(buffer, 1, sizeof buffer, in);
      text.assign(buffer, n);
      std::fclose(in);
    }
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    *holder = text.empty() ? "einem anderen Programm" : text;
    *detail = directory.string() + ": wird schon benutzt von " + *holder;
    return kDirectoryLocked;
  }
  // Who holds it, for the message of the next one who tries. The lock itself is the
  // directory's; this file only names the holder and goes with the lock.
  const std::string line = std::string(client.empty() ? "Kassiopa" : client) + " (Prozess " +
                           std::to_string(::getpid()) + ", Benutzer " + UserName() + " auf " +
                           HostName() + ", seit " + Now() + ")\n";
  if (std::FILE* file = base::FopenNoFollow(holderFile, "wb")) {
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
  }
  out->reset(new DirectoryLock());
  (*out)->m_fd = fd;
  (*out)->m_holderFile = holderFile;
  return kOk;
}

DirectoryLock::~DirectoryLock() {
  if (m_fd < 0) return;
  // The name goes before the lock, so nobody reads a holder that is gone.
  std::error_code ec;
  std::filesystem::remove(m_holderFile, ec);
  ::close(m_fd);
}

Status DataSetFile::Open(const std::filesystem::path& path, std::unique_ptr<DataSetFile>* out,
                         std::string* detail, Use use) {
  std::unique_ptr<DataSetFile> file(new DataSetFile());
  file->m_path = path;
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (use == Use::kWrite ? SQLITE_OPEN_CREATE : 0);
  const int rc = sqlite3_open_v2(path.c_str(), &file->m_db, flags, nullptr);
  if (rc != SQLITE_OK) {
    *detail = file->LastError();
    return StatusFromSqlite(rc);
  }
  if (use == Use::kRead) {
    sqlite3_busy_timeout(file->m_db, kBusyMilliseconds);
    *out = std::move(file);
    return kOk;
  }
  // A reader holds this file's read lock while it reads the data set (a step commits
  // over this file and so waits until the reader has all of one state).
  sqlite3_busy_timeout(file->m_db, kBusyMilliseconds);
  // Every table of the data set hangs on this connection.
  sqlite3_limit(file->m_db, SQLITE_LIMIT_ATTACHED, 125);  // capped at the build's limit
  char* message = nullptr;
  const int prc =
      sqlite3_exec(file->m_db,
                   "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
                   // The changes of a step stay in memory until its commit: a table file
                   // is locked against readers only for the moment of the commit.
                   "PRAGMA cache_spill=OFF;"
                   "CREATE TABLE IF NOT EXISTS _px_note (id INTEGER PRIMARY KEY CHECK (id = 1), "
                   "note TEXT NOT NULL);",
                   nullptr, nullptr, &message);
  if (prc != SQLITE_OK) {
    *detail =
        path.filename().string() + ": " + (message != nullptr ? message : sqlite3_errstr(prc));
    sqlite3_free(message);
    const Status s = StatusFromSqlite(prc);
    return s == kSchemaMismatch ? kTableDamaged : s;
  }
  RemoveStaleJournal(file->m_db, path);
  *out = std::move(file);
  return kOk;
}

DataSetFile::~DataSetFile() {
  if (m_db == nullptr) return;
  if (InTransaction()) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(m_db);
}

std::string DataSetFile::LastError() const {
  return m_path.filename().string() + ": " +
         (m_db != nullptr ? sqlite3_errmsg(m_db) : "nicht geöffnet");
}

Status DataSetFile::WriteNote(std::string_view note) {
  if (!InTransaction()) {
    const Status status =
        StatusFromSqlite(sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    if (status != kOk) return status;
  }
  Statement stmt;
  int rc = stmt.Prepare(m_db, "INSERT OR REPLACE INTO main._px_note (id, note) VALUES (1, ?1)");
  if (rc == SQLITE_OK) {
    sqlite3_bind_text(stmt.Get(), 1, note.data(), static_cast<int>(note.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(stmt.Get());
  }
  return rc == SQLITE_DONE || rc == SQLITE_OK ? kOk : StatusFromSqlite(rc);
}

Status DataSetFile::ReadNote(std::string* note) {
  note->clear();
  Statement stmt;
  int rc = stmt.Prepare(m_db, "SELECT note FROM main._px_note WHERE id = 1");
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  rc = sqlite3_step(stmt.Get());
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
    if (text != nullptr) *note = text;
    return kOk;
  }
  return rc == SQLITE_DONE ? kOk : StatusFromSqlite(rc);
}

Status DataSetFile::ReadCommittedNote(const std::filesystem::path& path, std::string* note,
                                      std::string* detail) {
  note->clear();
  sqlite3* db = nullptr;
  // Read-write: a journal the failed commit left hot is rolled back here, as any later
  // start would, so what this reads is what every later reader reads.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db, 1000);
    Statement stmt;
    rc = stmt.Prepare(db, "SELECT note FROM main._px_note WHERE id = 1");
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt.Get());
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.Get(), 0));
      if (text != nullptr) *note = text;
      rc = SQLITE_DONE;
    }
  }
  if (rc != SQLITE_DONE) {
    *detail =
        path.filename().string() + ": " + (db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  }
  sqlite3_close(db);
  return rc == SQLITE_DONE ? kOk : StatusFromSqlite(rc);
}

Status DataSetFile::BeginRead() {
  if (InTransaction()) return kOk;
  int rc = sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return StatusFromSqlite(rc);
  // A deferred transaction takes the read lock at its first read.
  Statement stmt;
  rc = stmt.Prepare(m_db, "SELECT count(*) FROM main._px_note");
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt.Get());
  if (rc != SQLITE_ROW) {
    stmt = Statement();
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    return StatusFromSqlite(rc);
  }
  return kOk;
}

Status DataSetFile::ClearNote() {
  return StatusFromSqlite(
      sqlite3_exec(m_db, "DELETE FROM main._px_note", nullptr, nullptr, nullptr));
}

Status DataSetFile::Commit() {
  const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
  NoteIfDiskFull(rc, m_path);
  return StatusFromSqlite(rc);
}

Status DataSetFile::Rollback() {
  if (!InTransaction()) return kOk;
  return StatusFromSqlite(sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr));
}

}  // namespace engine
