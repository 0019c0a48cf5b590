#pragma once

// For the programs a test starts while it lives: the disk takes only `bytes` more bytes of
// the files whose paths contain `name` (full_disk_shim.cpp, loaded with LD_PRELOAD).
// The test process itself is not affected: LD_PRELOAD is read when a program starts.

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

class ScopedFullDisk {
public:
  ScopedFullDisk(const std::string& shim, const std::string& name, long long bytes) {
    // A program built with AddressSanitizer wants its runtime first; the shim before it
    // is harmless (it only wraps write calls), so the order check is switched off.
    const char* asan = std::getenv("ASAN_OPTIONS");
    m_asan = asan != nullptr ? std::optional<std::string>(asan) : std::nullopt;
    ::setenv("ASAN_OPTIONS", (m_asan.value_or("") + ":verify_asan_link_order=0").c_str(), 1);
    ::setenv("LD_PRELOAD", shim.c_str(), 1);
    ::setenv("KASSIOPA_FULL_DISK_NAME", name.c_str(), 1);
    ::setenv("KASSIOPA_FULL_DISK_BYTES", std::to_string(bytes).c_str(), 1);
  }
  ~ScopedFullDisk() {
    if (m_asan) {
      ::setenv("ASAN_OPTIONS", m_asan->c_str(), 1);
    } else {
      ::unsetenv("ASAN_OPTIONS");
    }
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("KASSIOPA_FULL_DISK_NAME");
    ::unsetenv("KASSIOPA_FULL_DISK_BYTES");
  }
  ScopedFullDisk(const ScopedFullDisk&) = delete;
  ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;

private:
  std::optional<std::string> m_asan;
};

}  // namespace testsupport
