#include "platform/profile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include <unistd.h>

#include "base/no_follow_file.h"
#include "base/text_lines.h"
#include "platform/soft_assert.h"

namespace platform {
namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Names and values are written one to a line; a line break inside would start a new
// line of a different meaning.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return line;
}

bool ValidName(std::string_view name) {
  const std::string_view trimmed = Trim(name);
  return !trimmed.empty() && trimmed.size() == name.size() &&
         name.find_first_of("=[]\n\r") == std::string_view::npos && name.front() != ';' &&
         name.front() != '#';
}

std::optional<std::filesystem::path> g_overridePath;

}  // namespace

bool Profile::Load(const std::filesystem::path& path) {
  m_sections.clear();
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return !error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) return false;
  Parse(content.str());
  return true;
}

bool Profile::Save(const std::filesystem::path& path) const {
  std::error_code error;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  std::filesystem::path temp = path;
  temp += ".tmp" + std::to_string(::getpid());
  {
    std::FILE* out = base::FopenNoFollow(temp, "wb");
    if (out == nullptr) return false;
    const std::string text = Serialize();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) {
      std::filesystem::remove(temp, error);
      return false;
    }
  }
  std::filesystem::rename(temp, path, error);
  if (error) {
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

void Profile::Parse(std::string_view text) {
  m_sections.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  m_sections.push_back(Section{});
  base::TextLines lines(text);
  std::string_view raw;
  while (lines.Next(raw)) {
    const std::string_view line = Trim(raw);
    if (!line.empty() && line.front() == '[') {
      const std::size_t close = line.rfind(']');
      if (close != std::string_view::npos && close > 1) {
        m_sections.push_back(Section{std::string(Trim(line.substr(1, close - 1))), {}});
        continue;
      }
    }
    const std::size_t equals = line.find('=');
    if (!line.empty() && line.front() != ';' && line.front() != '#' && equals != 0 &&
        equals != std::string_view::npos) {
      m_sections.back().lines.push_back(Line{std::string(Trim(line.substr(0, equals))),
                                             std::string(Trim(line.substr(equals + 1)))});
    } else {
      m_sections.back().lines.push_back(Line{{}, std::string(raw)});
    }
  }
}

std::string Profile::Serialize() const {
  std::string text;
  for (const Section& section : m_sections) {
    if (!section.name.empty()) text += "[" + section.name + "]\n";
    for (const Line& line : section.lines) {
      text += line.key.empty() ? line.value : line.key + "=" + line.value;
      text += "\n";
    }
  }
  return text;
}

Profile::Section* Profile::FindSection(std::string_view name) {
  for (Section& section : m_sections) {
    if (!section.name.empty() && EqualNoCase(section.name, name)) return &section;
  }
  return nullptr;
}

const Profile::Section* Profile::FindSection(std::string_view name) const {
  return const_cast<Profile*>(this)->FindSection(name);
}

std::optional<std::string> Profile::Find(std::string_view section, std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  for (const Line& line : found->lines) {
    if (!line.key.empty() && EqualNoCase(line.key, key)) {
      std::string_view value = line.value;
      // A value in double quotes keeps its blanks; the quotes are not part of it.
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return std::string(value);
    }
  }
  return std::nullopt;
}

std::string Profile::GetString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : std::string(defaultValue);
}

long Profile::GetInt(std::string_view section, std::string_view key, long defaultValue) const {
  const std::optional<std::string> value = Find(section, key);
  if (!value) return defaultValue;
  std::string_view text = Trim(*value);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  long result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc{} || end == text.data()) return defaultValue;
  return result;
}

void Profile::SetString(std::string_view section, std::string_view key, std::string_view value) {
  KASSIOPA_ASSERT(ValidName(section) && ValidName(key), return );
  Section* found = FindSection(section);
  if (found == nullptr) {
    // A blank line between the sections, as an editor would leave it.
    if (!m_sections.empty()) {
      Section& last = m_sections.back();
      const bool hasContent = !last.name.empty() || !last.lines.empty();
      const bool endsBlank = !last.lines.empty() && last.lines.back().key.empty() &&
                             Trim(last.lines.back().value).empty();
      if (hasContent && !endsBlank) last.lines.push_back(Line{{}, {}});
    }
    found = &m_sections.emplace_back(Section{std::string(section), {}});
  }
  for (Line& line : found->lines) {
    if (!line.key.empty() && EqualNoCase(line.key, key)) {
      line.value = OneLine(value);
      return;
    }
  }
  // New keys go after the last key of the section, before its trailing blank lines.
  auto at = found->lines.end();
  while (at != found->lines.begin() && std::prev(at)->key.empty() &&
         Trim(std::prev(at)->value).empty()) {
    --at;
  }
  found->lines.insert(at, Line{std::string(key), OneLine(value)});
}

void Profile::DeleteKey(std::string_view section, std::string_view key) {
  Section* found = FindSection(section);
  if (found == nullptr) return;
  std::erase_if(found->lines,
                [&](const Line& line) { return !line.key.empty() && EqualNoCase(line.key, key); });
}

void Profile::DeleteSection(std::string_view section) {
  std::erase_if(m_sections,
                [&](const Section& s) { return !s.name.empty() && EqualNoCase(s.name, section); });
}

std::vector<std::string> Profile::Sections() const {
  std::vector<std::string> names;
  for (const Section& section : m_sections) {
    if (section.name.empty()) continue;
    const bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
      return EqualNoCase(n, section.name);
    });
    if (!seen) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  const Section* found = FindSection(section);
  if (found == nullptr) return keys;
  for (const Line& line : found->lines) {
    if (line.key.empty()) continue;
    const bool seen = std::any_of(keys.begin(), keys.end(),
                                  [&](const std::string& k) { return EqualNoCase(k, line.key); });
    if (!seen) keys.push_back(line.key);
  }
  return keys;
}

bool Profile::HasSection(std::string_view section) const {
  return FindSection(section) != nullptr;
}

std::filesystem::path ProfilePath() {
  if (g_overridePath) return *g_overridePath;
  if (const char* file = std::getenv("KASSIOPA_WIN_INI"); file != nullptr && *file != '\0') {
    return file;
  }
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return std::filesystem::path(config) / "kassiopa" / "win.ini";
  }
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / ".config" / "kassiopa" / "win.ini";
}

void SetProfilePath(const std::filesystem::path& path) {
  if (path.empty()) {
    g_overridePath.reset();
  } else {
    g_overridePath = path;
  }
}

std::string GetProfileString(std::string_view section, std::string_view key,
                             std::string_view defaultValue) {
  Profile profile;
  profile.Load(ProfilePath());
  return profile.GetString(section, key, defaultValue);
}

long GetProfileInt(std::string_view section, std::string_view key, long defaultValue) {
  Profile profile;
  profile.Load(ProfilePath());
  return profile.GetInt(section, key, defaultValue);
}

bool WriteProfileString(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidName(section) || !ValidName(key)) return false;
  Profile profile;
  // A file that exists but cannot be read is not overwritten: its content would be lost.
  if (!profile.Load(ProfilePath())) return false;
  profile.SetString(section, key, value);
  return profile.Save(ProfilePath());
}

bool DeleteProfileKey(std::string_view section, std::string_view key) {
  Profile profile;
  if (!profile.Load(ProfilePath())) return false;
  if (!profile.Find(section, key)) return true;
  profile.DeleteKey(section, key);
  return profile.Save(ProfilePath());
}

ScopedProfilePath::ScopedProfilePath(const std::filesystem::path& path)
    : m_previous(g_overridePath) {
  g_overridePath = path;
}

ScopedProfilePath::~ScopedProfilePath() {
  g_overridePath = m_previous;
}

}  // namespace platform
