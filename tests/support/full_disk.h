#pragma once

// For the programs a test starts while it lives: the disk takes only `bytes` more bytes of
// the files whose paths contain `name` (full_disk_shim.cpp, loaded with LD_PRELOAD).
// The test process itself is not affected: LD_PRELOAD is read when a program starts.

#include <cstdlib>
#include <string>

namespace testsupport {

class ScopedFullDisk {
public:
  ScopedFullDisk(const std::string& shim, const std::string& name, long long bytes) {
    ::setenv("LD_PRELOAD", shim.c_str(), 1);
    ::setenv("KASSIOPA_FULL_DISK_NAME", name.c_str(), 1);
    ::setenv("KASSIOPA_FULL_DISK_BYTES", std::to_string(bytes).c_str(), 1);
  }
  ~ScopedFullDisk() {
    ::unsetenv("LD_PRELOAD");
    ::unsetenv("KASSIOPA_FULL_DISK_NAME");
    ::unsetenv("KASSIOPA_FULL_DISK_BYTES");
  }
  ScopedFullDisk(const ScopedFullDisk&) = delete;
  ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
};

}  // namespace testsupport
