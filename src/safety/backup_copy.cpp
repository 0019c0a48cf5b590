#include "safety/backup_copy.h"

#include <cerrno>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/no_follow_file.h"

namespace safety {
namespace {

class Descriptor {
public:
  explicit Descriptor(int fd) : m_fd(fd) {}
  ~Descriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return m_fd; }
  // Closes now; answers whether that worked (a write error may show only here).
  bool Close() {
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }

private:
  int m_fd;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      errno = ENOSPC;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

CopyResult CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         TMediaQuestions& questions) {
  std::unique_ptr<Descriptor> source;
  if (!from.empty()) {
    source = std::make_unique<Descriptor>(base::OpenNoFollow(from, O_RDONLY));
    if (source->Get() < 0) return {CopyFailure::kRead, errno};
    struct stat info {};
    if (::fstat(source->Get(), &info) != 0) return {CopyFailure::kRead, errno};
    if (!S_ISREG(info.st_mode)) return {CopyFailure::kRead, EINVAL};
  }
  Descriptor target(base::OpenNoFollow(to, O_WRONLY | O_CREAT | O_TRUNC));
  if (target.Get() < 0) return {CopyFailure::kWrite, errno};

  auto fail = [&](CopyFailure failure, int error) {
    target.Close();
    std::error_code ignored;
    std::filesystem::remove(to, ignored);
    return CopyResult{failure, error};
  };

  if (source) {
    std::unique_ptr<char[]> buffer(new char[kCopyBlockSize]);
    for (;;) {
      if (questions.Cancelled()) return fail(CopyFailure::kCancelled, 0);
      const ssize_t got = ::read(source->Get(), buffer.get(), kCopyBlockSize);
      if (got < 0) {
        if (errno == EINTR) continue;
        return fail(CopyFailure::kRead, errno);
      }
      if (got == 0) break;
      if (!WriteAll(target.Get(), buffer.get(), static_cast<std::size_t>(got))) {
        return fail(CopyFailure::kWrite, errno);
      }
    }
  }
  if (questions.Cancelled()) return fail(CopyFailure::kCancelled, 0);
  if (::fsync(target.Get()) != 0) return fail(CopyFailure::kWrite, errno);
  if (!target.Close()) {
    const int error = errno;
    std::error_code ignored;
    std::filesystem::remove(to, ignored);
    return {CopyFailure::kWrite, error};
  }
  return {};
}

}  // namespace safety
