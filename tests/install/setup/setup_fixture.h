#pragma once

// A sandbox for the installer: HOME, XDG_DATA_HOME, XDG_CONFIG_HOME and XDG_CACHE_HOME
// point into a fresh temporary folder (so no test ever writes the real user's menu,
// fonts or win.ini), win.ini lies there too, and drives C: and D: are folders of it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "support/temp_data_dir.h"

namespace setuptest {

namespace fs = std::filesystem;

inline std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Every regular file below `root`, relative path -> bytes.
inline std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  if (!fs::exists(root, ec)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) {
      files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path());
    }
  }
  return files;
}

class ScopedEnvironment {
public:
  ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (m_old) {
      setenv(m_name, m_old->c_str(), 1);
    } else {
      unsetenv(m_name);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class Sandbox {
public:
  Sandbox()
      : m_home("HOME", (Root() / "home").string()),
        m_data("XDG_DATA_HOME", (Root() / "data").string()),
        m_config("XDG_CONFIG_HOME", (Root() / "config").string()),
        m_cache("XDG_CACHE_HOME", (Root() / "cache").string()),
        m_profile(Root() / "config" / "kassiopa" / "win.ini") {
    fs::create_directories(Root() / "home");
    fs::create_directories(Root() / "c");
    fs::create_directories(Root() / "d");
    platform::Profile profile;
    profile.SetString("Drives", "C", (Root() / "c").string());
    profile.SetString("Drives", "D", (Root() / "d").string());
    profile.Save(WinIni());
  }

  fs::path Root() const { return m_dir.Path(); }
  fs::path WinIni() const { return Root() / "config" / "kassiopa" / "win.ini"; }
  fs::path DataHome() const { return Root() / "data"; }
  fs::path ConfigHome() const { return Root() / "config"; }
  fs::path DriveC() const { return Root() / "c"; }
  fs::path DriveD() const { return Root() / "d"; }

private:
  testsupport::TempDataDir m_dir;
  ScopedEnvironment m_home;
  ScopedEnvironment m_data;
  ScopedEnvironment m_config;
  ScopedEnvironment m_cache;
  platform::ScopedProfilePath m_profile;
};

}  // namespace setuptest
