#pragma once

// The profile file `win.ini` (format: docs/formats/win_ini.md): sections of
// "key=value" lines. Section and key names compare without regard to ASCII case and
// keep the spelling they were first written with; values are kept as written (UTF-8).
// Comment lines (";" or "#") and lines that are not "key=value" survive a rewrite
// unchanged, so the user's own notes are never lost.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Profile {
public:
  Profile() = default;

  // Reads `path`; a missing file gives an empty profile and true. False (and an empty
  // profile) only when the file exists but cannot be read.
  bool Load(const std::filesystem::path& path);
  // Writes the whole profile to `path` through a temporary file and a rename, so the
  // old file stays whole when writing fails. Creates the parent folder.
  bool Save(const std::filesystem::path& path) const;

  void Parse(std::string_view text);
  std::string Serialize() const;

  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view defaultValue = {}) const;
  // The leading decimal number of the value (as GetProfileInt), else `defaultValue`.
  long GetInt(std::string_view section, std::string_view key, long defaultValue) const;

  // Sets the value; adds the section (at the end) and the key (at the end of its
  // section) when they are new.
  void SetString(std::string_view section, std::string_view key, std::string_view value);
  void DeleteKey(std::string_view section, std::string_view key);
  void DeleteSection(std::string_view section);

  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;
  bool HasSection(std::string_view section) const;

private:
  struct Line {
    std::string key;    // empty for a comment or other kept line
    std::string value;  // the value, or the whole kept line
  };
  struct Section {
    std::string name;  // empty for the lines before the first section
    std::vector<Line> lines;
  };
  Section* FindSection(std::string_view name);
  const Section* FindSection(std::string_view name) const;

  std::vector<Section> m_sections;
};

// Where the program's win.ini lies: the path set by SetProfilePath, else the
// environment variable KASSIOPA_WIN_INI, else $XDG_CONFIG_HOME/kassiopa/win.ini,
// else $HOME/.config/kassiopa/win.ini.
std::filesystem::path ProfilePath();
// An empty path goes back to the environment's choice.
void SetProfilePath(const std::filesystem::path& path);

// Read and write-through access to the program's win.ini; every call reads (and a
// write rewrites) the file, so two programs sharing it see each other's changes.
std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue = {});
long GetProfileInt(std::string_view section, std::string_view key, long defaultValue);
bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value);
bool DeleteProfileKey(std::string_view section, std::string_view key);

// Points ProfilePath at `path` for the scope (tests: a file in a temporary folder).
class ScopedProfilePath {
public:
  explicit ScopedProfilePath(const std::filesystem::path& path);
  ~ScopedProfilePath();
  ScopedProfilePath(const ScopedProfilePath&) = delete;
  ScopedProfilePath& operator=(const ScopedProfilePath&) = delete;

private:
  std::optional<std::filesystem::path> m_previous;
};

}  // namespace platform
