/*
 * Gives a test its own directory for as long as the object lives, with helpers to write and read
 * files below it by relative path.
 */
#pragma once

// A fresh temporary folder for one test, removed with everything in it afterwards.

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace platformtest {

class TempFolder {
public:
  TempFolder() {
    // Shared by all instances in the process, so two folders alive at once get different numbers;
    // the process id separates parallel test runs.
    static std::atomic<unsigned> counter{0};
    std::error_code error;
    const auto root = std::filesystem::temp_directory_path(error);
    for (;;) {
      m_path = root / ("kassiopa-platform-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++));
      // The answer is false when the name already exists, in which case the next number is tried.
      if (std::filesystem::create_directory(m_path, error)) break;
    }
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  // A copy would delete the same folder a second time, while the first owner may still use it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

  std::filesystem::path Write(const std::filesystem::path& relative, const std::string& content) {
    const std::filesystem::path file = m_path / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the content is written out
    // before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

  std::string Read(const std::filesystem::path& relative) const {
    std::ifstream in(m_path / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

private:
  std::filesystem::path m_path;
};

}  // namespace platformtest
