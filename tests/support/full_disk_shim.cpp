// A full disk for one file, loaded with LD_PRELOAD into a program under test: writes to
// files whose path contains KASSIOPA_FULL_DISK_NAME ("auszug.pdf" also catches
// "auszug.pdf.part", the name a careful writer uses first) succeed up to
// KASSIOPA_FULL_DISK_BYTES bytes in all, then the rest of a write is cut and later writes
// fail with ENOSPC, as on a file system that filled up. Every other file is untouched, so
// the program can still report on standard error.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

extern "C" {

enum { kMaxFds = 1024 };
static unsigned char g_watched[kMaxFds];
static long long g_left = -1;  // bytes the disk still takes; -1 until read

static int Matches(const char* path) {
  const char* name = getenv("KASSIOPA_FULL_DISK_NAME");
  return name != NULL && path != NULL && strstr(path, name) != NULL;
}

static void Watch(int fd, const char* path) {
  if (fd >= 0 && fd < kMaxFds) g_watched[fd] = static_cast<unsigned char>(Matches(path));
}

static long long Left(void) {
  if (g_left < 0) {
    const char* bytes = getenv("KASSIOPA_FULL_DISK_BYTES");
    g_left = bytes != NULL ? atoll(bytes) : 0;
  }
  return g_left;
}

// How much of `count` bytes to `fd` the disk takes; -1 with ENOSPC for none.
static ssize_t Take(int fd, size_t count) {
  if (fd < 0 || fd >= kMaxFds || !g_watched[fd]) return (ssize_t)count;
  const long long left = Left();
  if (left <= 0 && count > 0) {
    errno = ENOSPC;
    return -1;
  }
  const size_t taken = (long long)count < left ? count : (size_t)left;
  g_left = left - (long long)taken;
  return (ssize_t)taken;
}

#define REAL(name, type) (reinterpret_cast<type>(dlsym(RTLD_NEXT, name)))

static mode_t ModeOf(int flags, va_list ap) {
  return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(ap, int)) : 0;
}

int open(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  const int fd = REAL("open", int (*)(const char*, int, ...))(path, flags, mode);
  Watch(fd, path);
  return fd;
}

int open64(const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  const int fd = REAL("open64", int (*)(const char*, int, ...))(path, flags, mode);
  Watch(fd, path);
  return fd;
}

int openat(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  const int fd = REAL("openat", int (*)(int, const char*, int, ...))(dir, path, flags, mode);
  Watch(fd, path);
  return fd;
}

int openat64(int dir, const char* path, int flags, ...) {
  va_list ap;
  va_start(ap, flags);
  const mode_t mode = ModeOf(flags, ap);
  va_end(ap);
  const int fd = REAL("openat64", int (*)(int, const char*, int, ...))(dir, path, flags, mode);
  Watch(fd, path);
  return fd;
}

int close(int fd) {
  if (fd >= 0 && fd < kMaxFds) g_watched[fd] = 0;
  return REAL("close", int (*)(int))(fd);
}

ssize_t write(int fd, const void* buffer, size_t count) {
  const ssize_t taken = Take(fd, count);
  if (taken < 0) return -1;
  return REAL("write", ssize_t(*)(int, const void*, size_t))(fd, buffer, (size_t)taken);
}

ssize_t pwrite64(int fd, const void* buffer, size_t count, off_t offset) {
  const ssize_t taken = Take(fd, count);
  if (taken < 0) return -1;
  return REAL("pwrite64", ssize_t(*)(int, const void*, size_t, off_t))(fd, buffer, (size_t)taken,
                                                                       offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  size_t total = 0;
  for (int i = 0; i < count; ++i) total += parts[i].iov_len;
  const ssize_t taken = Take(fd, total);
  if (taken < 0) return -1;
  if ((size_t)taken == total)
    return REAL("writev", ssize_t(*)(int, const struct iovec*, int))(fd, parts, count);
  // Cut: write the first `taken` bytes only.
  ssize_t written = 0;
  for (int i = 0; i < count && written < taken; ++i) {
    size_t n = parts[i].iov_len;
    if ((ssize_t)n > taken - written) n = (size_t)(taken - written);
    const ssize_t w = REAL("write", ssize_t(*)(int, const void*, size_t))(fd, parts[i].iov_base, n);
    if (w < 0) return written > 0 ? written : -1;
    written += w;
  }
  return written;
}

}  // extern "C"
