#include "planning/snapshot_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "engine/status.h"
#include "planning/snapshot_errors.h"

namespace planning {

int FileErrorNumber(int errnoValue) {
  switch (errnoValue) {
    case ENOENT:
      return kErrorFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return kErrorAccessDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kErrorShortWrite;
    default:
      return kErrorDiskWrite;
  }
}

namespace {

class Fd {
public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return m_fd; }
  // Closes now; the error number of a failed close (a late write error), 0 otherwise.
  int Close() {
    const int fd = m_fd;
    m_fd = -1;
    return fd >= 0 && ::close(fd) != 0 ? FileErrorNumber(errno) : 0;
  }

private:
  int m_fd;
};

// 1 MiB: large enough that a table of a million bookings is a few hundred calls.
constexpr std::size_t kBufferBytes = 1 << 20;

int CopyBytes(const std::filesystem::path& from, const std::filesystem::path& to) {
  Fd in(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (in.Get() < 0) return FileErrorNumber(errno);
  // The target is made anew (never written through a symlink or an old inode).
  ::unlink(to.c_str());
  Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (out.Get() < 0) return FileErrorNumber(errno);
  std::vector<char> buffer(kBufferBytes);
  for (;;) {
    const ssize_t got = ::read(in.Get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      return kErrorDiskRead;
    }
    if (got == 0) break;
    ssize_t done = 0;
    while (done < got) {
      const ssize_t put = ::write(out.Get(), buffer.data() + done, static_cast<size_t>(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? kErrorShortWrite
                                                                    : kErrorDiskWrite;
      }
      if (put == 0) return kErrorShortWrite;
      done += put;
    }
  }
  if (::fsync(out.Get()) != 0) return FileErrorNumber(errno);
  return out.Close();
}

}  // namespace

int CopyDataFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  return CopyBytes(from, to);
}

int CopyTableFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  sqlite3* db = nullptr;
  const std::string uri = from.string();
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc == SQLITE_CANTOPEN ? engine::kTableNotFound : engine::kTableDamaged;
  }
  sqlite3_busy_timeout(db, 2000);
  // The shared lock: a read transaction that has read the schema.
  rc = sqlite3_exec(db, "BEGIN; SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  int result = engine::kOk;
  if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT) {
    result = engine::kTableDamaged;
  } else if (rc != SQLITE_OK) {
    result = engine::kIoError;
  } else {
    const int error = CopyBytes(from, to);
    if (error == kErrorShortWrite) {
      result = engine::kDiskFull;
    } else if (error == kErrorFileNotFound) {
      result = engine::kTableNotFound;
    } else if (error != 0) {
      result = engine::kIoError;
    }
  }
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return result;
}

int SyncFile(const std::filesystem::path& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.Get() < 0) return FileErrorNumber(errno);
  if (::fsync(fd.Get()) != 0) return FileErrorNumber(errno);
  return fd.Close();
}

}  // namespace planning
