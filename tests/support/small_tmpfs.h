#pragma once

// A real full disk for a test: RunOnSmallTmpfs runs `body` in a child process of its own,
// with `dir` mounted over by a tmpfs of `size` ("4m") in the child's mount namespace (where
// the system allows it; a test then skips when `mounted` is false). `body` fills and
// empties the disk with FillLeaving and answers whether it passed and what it saw.

#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

namespace testsupport {

struct SmallTmpfsResult {
  bool mounted = false;
  bool passed = false;
  std::string report;
};

inline SmallTmpfsResult RunOnSmallTmpfs(const std::filesystem::path& dir, const char* size,
                                        const std::function<std::pair<bool, std::string>()>& body) {
  constexpr int kNoTmpfs = 77;
  SmallTmpfsResult result;
  int report[2];
  if (pipe(report) != 0) return result;
  const pid_t pid = fork();
  if (pid < 0) return result;
  if (pid == 0) {
    close(report[0]);
    const auto answer = [&](const std::string& text, int code) {
      if (write(report[1], text.data(), text.size()) < 0) _exit(30);
      _exit(code);
    };
    const std::string options = std::string("size=") + size;
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      answer("no tmpfs", kNoTmpfs);
    }
    const auto [passed, text] = body();
    answer(text, passed ? 0 : 1);
  }
  close(report[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(report[0]);
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
    result.mounted = true;
    result.report = "the child did not end normally: " + text;
    return result;
  }
  result.mounted = WEXITSTATUS(status) != kNoTmpfs;
  result.passed = WEXITSTATUS(status) == 0;
  result.report = text;
  return result;
}

// Writes `filler` until no more than `room` bytes (rounded to 4 KiB) stay free on its file
// system; the test removes it again to make room.
inline void FillLeaving(const std::filesystem::path& filler, std::uintmax_t room) {
  struct statvfs fs {};
  statvfs(filler.parent_path().c_str(), &fs);
  const std::uintmax_t freeBytes = std::uintmax_t{fs.f_bavail} * fs.f_frsize;
  std::ofstream out(filler, std::ios::binary);
  const std::string block(4096, 'f');
  for (std::uintmax_t n = 0; n + room + 4096 <= freeBytes; n += 4096) out << block;
}

}  // namespace testsupport
