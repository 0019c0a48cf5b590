/*
 * Turns names into file system paths whatever their case. A path is first split into plain names,
 * and each name is then looked up in the folder the one before it led to, starting at the data
 * directory or the root. The data directory is one global value read on each call, so a change
 * affects later lookups only. Nothing is created here: a missing name yields an upper-case path, a
 * refused one nullopt.
 */
#include "base/data_dir.h"

#include <system_error>
#include <vector>

namespace base {
namespace {

std::filesystem::path g_dataDirectory;  // empty: the current directory

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// Splits a program-made path into its components; "." and empty components drop out.
// nullopt when a component is "..", has a colon or is otherwise not a plain name.
std::optional<std::vector<std::string>> SplitComponents(std::string_view path) {
  std::vector<std::string> components;
  std::size_t start = 0;
  // The test is <= so that the empty rest after a final separator gets its pass too and drops out
  // like other empty parts: "a//b/" gives "a" and "b".
  while (start <= path.size()) {
    std::size_t end = start;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!IsPlainFileName(part)) return std::nullopt;
      components.emplace_back(part);
    }
    start = end + 1;
  }
  return components;
}

std::optional<std::filesystem::path> ResolveComponents(std::filesystem::path directory,
                                                       const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    std::optional<std::filesystem::path> next = ResolveIn(directory, part);
    if (!next) return std::nullopt;
    // The next component is searched below the spelling found here. Once a folder is missing,
    // everything below it is missing too and comes out in upper case: "new/x.dat" becomes
    // "NEW/X.DAT".
    directory = std::move(*next);
  }
  return directory;
}

}  // namespace

std::filesystem::path DataDirectory() {
  if (!g_dataDirectory.empty()) return g_dataDirectory;
  std::error_code ec;
  // Asked anew on each call, so without a setting the data directory follows a change of the
  // working directory.
  std::filesystem::path current = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : current;
}

void SetDataDirectory(const std::filesystem::path& directory) {
  g_dataDirectory = directory;
}

std::filesystem::path DataDirectorySetting() {
  return g_dataDirectory;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == ".") return false;
  // The two dots are refused anywhere in the name, not just as the whole of it: "a..b" fails too.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    if (IsSeparator(c) || c == ':' || c == '\0') return false;
  }
  return true;
}

std::string UpperCaseName(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::optional<std::filesystem::path> ResolveIn(const std::filesystem::path& directory,
                                               std::string_view name) {
  if (!IsPlainFileName(name)) return std::nullopt;
  std::error_code ec;
  std::filesystem::path exact = directory / std::string(name);
  // symlink_status does not follow links, so a link whose target is gone still counts as an
  // existing entry. An error counts as "not there", and the search goes on.
  if (std::filesystem::exists(std::filesystem::symlink_status(exact, ec))) return exact;
  const std::string upper = UpperCaseName(name);
  std::filesystem::path upperPath = directory / upper;
  if (std::filesystem::exists(std::filesystem::symlink_status(upperPath, ec))) {
    return upperPath;
  }
  // Several spellings of one name can only come from outside the program; the first in
  // byte order is taken so the choice does not depend on the directory's order.
  std::optional<std::string> found;
  for (auto it = std::filesystem::directory_iterator(directory, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string entry = it->path().filename().string();
    // With "Trans.Dat" and "trans.DAT" present, a search for "trans.dat" takes the first, since
    // 'T' sorts before 't'.
    if (SameNameIgnoringCase(entry, name) && (!found || entry < *found)) found = std::move(entry);
  }
  // A folder that cannot be opened ends the loop before its first pass, which leads to the
  // upper-case path as well.
  return found ? directory / *found : upperPath;
}

std::optional<std::filesystem::path> ResolveDataFile(std::string_view name) {
  return ResolveIn(DataDirectory(), name);
}

std::optional<std::filesystem::path> ResolveDataPath(std::string_view path) {
  if (path.empty() || IsSeparator(path.front())) return std::nullopt;
  std::optional<std::vector<std::string>> parts = SplitComponents(path);
  // "." leaves no component and is refused, so the data directory itself is never the answer.
  if (!parts || parts->empty()) return std::nullopt;
  return ResolveComponents(DataDirectory(), *parts);
}

std::optional<std::filesystem::path> ResolvePath(std::string_view path) {
  if (path.empty()) return std::nullopt;
  if (!IsSeparator(path.front())) return ResolveDataPath(path);
  std::optional<std::vector<std::string>> parts = SplitComponents(path);
  if (!parts) return std::nullopt;
  // Here an empty list is allowed: "/" answers the root itself. A leading backslash starts at the
  // root too.
  return ResolveComponents(std::filesystem::path("/"), *parts);
}

}  // namespace base
