#include "base/no_follow_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace base {

int OpenNoFollow(const std::filesystem::path& path, int flags, unsigned mode) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::FILE* FopenNoFollow(const std::filesystem::path& path, const char* mode) {
  struct Mode {
    const char* text;
    int flags;
    const char* fdopenMode;
  };
  static constexpr Mode kModes[] = {
      {"rb", O_RDONLY, "rb"},
      {"r+b", O_RDWR, "r+b"},
      {"wb", O_WRONLY | O_CREAT | O_TRUNC, "wb"},
      {"ab", O_WRONLY | O_CREAT | O_APPEND, "ab"},
      {"wxb", O_WRONLY | O_CREAT | O_EXCL, "wb"},
  };
  for (const Mode& m : kModes) {
    if (std::strcmp(m.text, mode) != 0) continue;
    const int fd = OpenNoFollow(path, m.flags);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, m.fdopenMode);
    if (file == nullptr) {
      const int error = errno;
      ::close(fd);
      errno = error;
    }
    return file;
  }
  errno = EINVAL;
  return nullptr;
}

bool CopyFileNoFollow(const std::filesystem::path& from, const std::filesystem::path& to) {
  // The source is only read: a link to it inside the data directory is fine.
  int in = -1;
  do {
    in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  } while (in < 0 && errno == EINTR);
  if (in < 0) return false;
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    return false;
  }
  const int out = OpenNoFollow(to, O_WRONLY | O_CREAT | O_TRUNC, info.st_mode & 07777);
  if (out < 0) {
    ::close(in);
    return false;
  }
  bool ok = true;
  char buffer[65536];
  while (ok) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(out, buffer + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      done += put;
    }
  }
  ::close(in);
  ok = ::close(out) == 0 && ok;
  if (!ok) ::unlink(to.c_str());
  return ok;
}

}  // namespace base
