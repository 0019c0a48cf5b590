#pragma once

// A fresh, empty temporary data directory for one test. It becomes base's data
// directory for the lifetime of the object; the previous setting comes back and the
// folder is removed when the object dies.
//
//   TEST(KontoTest, Loads) {
//     testsupport::TempDataDir dir;
//     dir.WriteFile("KONTO.DAT", bytes);
//     ...
//   }

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "base/data_dir.h"

namespace testsupport {

class TempDataDir {
public:
  TempDataDir() : m_previous(base::DataDirectorySetting()) {
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::temp_directory_path(ec);
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate =
          root / ("kassiopa-test-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) +
                  "-" + std::to_string(counter++));
      if (std::filesystem::create_directory(candidate, ec)) {
        m_path = candidate;
        break;
      }
    }
    base::SetDataDirectory(m_path);
  }

  ~TempDataDir() {
    base::SetDataDirectory(m_previous);
    std::error_code ec;
    // Files made read-only by a test must not keep the folder alive.
    for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ec);
    }
    std::filesystem::remove_all(m_path, ec);
  }

  TempDataDir(const TempDataDir&) = delete;
  TempDataDir& operator=(const TempDataDir&) = delete;

  const std::filesystem::path& Path() const { return m_path; }
  // The path of `name` in the folder, exactly as spelt (no case resolution).
  std::filesystem::path File(std::string_view name) const { return m_path / std::string(name); }

  void WriteFile(std::string_view name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void WriteFile(std::string_view name, std::string_view text) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  // The file's bytes; empty when it cannot be read.
  std::vector<std::uint8_t> ReadFile(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>());
  }
  bool Exists(std::string_view name) const {
    std::error_code ec;
    return std::filesystem::exists(File(name), ec);
  }
  // The names in the folder, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(m_path, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
      names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

private:
  std::filesystem::path m_previous;
  std::filesystem::path m_path;
};

}  // namespace testsupport
