// An LD_PRELOAD library for the fault-injection test of kassiopa-cli: it counts the
// program's calls into the C library that put data on the disk, and fails one of them or
// kills the process at one of them, as a failing disk or a power cut would.
//
//   KASSIOPA_FAULT=sync:7     the 7th fsync/fdatasync fails (errno EIO)
//   KASSIOPA_FAULT=write:12   the 12th write to a regular file fails (errno ENOSPC)
//   KASSIOPA_FAULT=rename:2   the 2nd rename fails (errno EPERM)
//   KASSIOPA_FAULT=kill:40    SIGKILL at the 40th call of any kind below, before it runs
//   KASSIOPA_FAULT_ERRNO=28   another errno for the failing call
//   KASSIOPA_FAULT_COUNTS=F   at exit, writes "sync N write N rename N calls N" to F
//
// Counted: open/openat/creat/fopen (for writing), write/pwrite/writev/fwrite to a regular
// file, fsync/fdatasync, rename/renameat, unlink, ftruncate. SQLite and the C++ library
// reach all of them through the dynamic symbols, so the shim sees every write the
// program makes: the table files, their journals, the "~new" files, KASSIOPA.LCK.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Kind { kSync, kWrite, kRename, kOther, kKinds };

std::atomic<long> g_counts[kKinds];
std::atomic<long> g_calls{0};
int g_failKind = -1;  // kSync, kWrite, kRename; kOther for a kill
long g_failAt = 0;
int g_errno = 0;
const char* g_countsFile = nullptr;

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void WriteCounts() {
  if (g_countsFile == nullptr) return;
  char text[160];
  const int n = std::snprintf(text, sizeof text, "sync %ld\nwrite %ld\nrename %ld\ncalls %ld\n",
                              g_counts[kSync].load(), g_counts[kWrite].load(),
                              g_counts[kRename].load(), g_calls.load());
  const int fd = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, g_countsFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd < 0) return;
  if (syscall(SYS_write, fd, text, n) < 0) {
    // Nothing to be done: the test then misses the counts and says so.
  }
  syscall(SYS_close, fd);
}

__attribute__((constructor)) void Setup() {
  g_countsFile = std::getenv("KASSIOPA_FAULT_COUNTS");
  if (g_countsFile != nullptr) std::atexit(WriteCounts);
  const char* fault = std::getenv("KASSIOPA_FAULT");
  if (fault == nullptr) return;
  const char* colon = std::strchr(fault, ':');
  if (colon == nullptr) return;
  const std::size_t length = static_cast<std::size_t>(colon - fault);
  const auto is = [&](const char* name) {
    return std::strlen(name) == length && std::strncmp(fault, name, length) == 0;
  };
  if (is("sync")) {
    g_failKind = kSync;
    g_errno = EIO;
  } else if (is("write")) {
    g_failKind = kWrite;
    g_errno = ENOSPC;
  } else if (is("rename")) {
    g_failKind = kRename;
    g_errno = EPERM;
  } else if (is("kill")) {
    g_failKind = kOther;
  }
  g_failAt = std::strtol(colon + 1, nullptr, 10);
  if (const char* e = std::getenv("KASSIOPA_FAULT_ERRNO")) g_errno = std::atoi(e);
}

// Counts a call of `kind`; true when it is the one to fail (errno set). A kill happens
// here, before the call reaches the disk.
bool Fails(Kind kind) {
  const long call = ++g_calls;
  const long nth = ++g_counts[kind];
  if (g_failKind == kOther && call == g_failAt) {
    syscall(SYS_kill, syscall(SYS_getpid), SIGKILL);
  }
  if (g_failKind == kind && kind != kOther && nth == g_failAt) {
    errno = g_errno;
    return true;
  }
  return false;
}

// A data file: standard output and error are the test's record of what happened.
bool IsRegular(int fd) {
  if (fd <= STDERR_FILENO) return false;
  struct stat info;
  return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

bool OpensForWriting(int flags) {
  return (flags & (O_WRONLY | O_RDWR | O_CREAT | O_TRUNC)) != 0;
}

}  // namespace

extern "C" {

int fsync(int fd) {
  if (Fails(kSync)) return -1;
  return Real<int (*)(int)>("fsync")(fd);
}

int fdatasync(int fd) {
  if (Fails(kSync)) return -1;
  return Real<int (*)(int)>("fdatasync")(fd);
}

ssize_t write(int fd, const void* data, size_t size) {
  if (IsRegular(fd) && Fails(kWrite)) return -1;
  return Real<ssize_t (*)(int, const void*, size_t)>("write")(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) {
  if (IsRegular(fd) && Fails(kWrite)) return -1;
  return Real<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite")(fd, data, size, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at) {
  if (IsRegular(fd) && Fails(kWrite)) return -1;
  return Real<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64")(fd, data, size, at);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
  if (IsRegular(fd) && Fails(kWrite)) return -1;
  return Real<ssize_t (*)(int, const struct iovec*, int)>("writev")(fd, parts, count);
}

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
  if (IsRegular(fileno(stream)) && Fails(kWrite)) return 0;
  return Real<size_t (*)(const void*, size_t, size_t, FILE*)>("fwrite")(data, size, count, stream);
}

int rename(const char* from, const char* to) {
  if (Fails(kRename)) return -1;
  return Real<int (*)(const char*, const char*)>("rename")(from, to);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) {
  if (Fails(kRename)) return -1;
  return Real<int (*)(int, const char*, int, const char*)>("renameat")(fromDir, from, toDir, to);
}

int unlink(const char* path) {
  if (Fails(kOther)) return -1;
  return Real<int (*)(const char*)>("unlink")(path);
}

int ftruncate(int fd, off_t size) {
  if (Fails(kOther)) return -1;
  return Real<int (*)(int, off_t)>("ftruncate")(fd, size);
}

int ftruncate64(int fd, off64_t size) {
  if (Fails(kOther)) return -1;
  return Real<int (*)(int, off64_t)>("ftruncate64")(fd, size);
}

int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (OpensForWriting(flags) && Fails(kOther)) return -1;
  return Real<int (*)(const char*, int, ...)>("open")(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (OpensForWriting(flags) && Fails(kOther)) return -1;
  return Real<int (*)(const char*, int, ...)>("open64")(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & (O_CREAT | O_TMPFILE)) != 0) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  if (OpensForWriting(flags) && Fails(kOther)) return -1;
  return Real<int (*)(int, const char*, int, ...)>("openat")(dir, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode) {
  if (std::strpbrk(mode, "wa+") != nullptr && Fails(kOther)) return nullptr;
  return Real<FILE* (*)(const char*, const char*)>("fopen")(path, mode);
}

FILE* fopen64(const char* path, const char* mode) {
  if (std::strpbrk(mode, "wa+") != nullptr && Fails(kOther)) return nullptr;
  return Real<FILE* (*)(const char*, const char*)>("fopen64")(path, mode);
}

}  // extern "C"
