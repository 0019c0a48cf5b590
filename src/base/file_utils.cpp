/*
 * Checks, measures, creates and deletes files and folders named in any case. Each public operation
 * on a name first turns it into a path through ResolvePath, then works with the error_code forms
 * of the file system calls, so that a failure becomes a return value. The two bulk deletions share
 * one helper that lists a folder first and deletes afterwards; they differ in which names they
 * accept and whether a failure is reported.
 */
#include "base/file_utils.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/data_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;

char UpperAscii(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool CanOpen(const fs::path& path) {
  std::error_code ec;
  // Opening alone is not enough of a test, since fopen can succeed on a folder in read mode.
  if (!fs::is_regular_file(path, ec)) return false;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

// '*' and '?' glob, ASCII case folded; backtracks only to the last '*'.
bool Glob(std::string_view name, std::string_view pattern) {
  std::size_t n = 0;
  std::size_t p = 0;
  // star is the place of the last '*' in the pattern, and mark is where the name goes on after the
  // run it covers.
  std::size_t star = std::string_view::npos;
  std::size_t mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         (pattern[p] != '*' && UpperAscii(pattern[p]) == UpperAscii(name[n])))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching restarts behind it. For
      // "ABAC" and "*AC", 'B' fails against 'C', mark moves to 1 and then 2, and "AC" matches.
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so only stars, which may stand for nothing, can be left in the pattern.
  return p == pattern.size();
}

// Deletes every non-folder entry of `directory` whose name `match` accepts. Answers the
// number deleted; `failed` tells whether some could not be deleted.
template <class Match>
int DeleteEntries(const fs::path& directory, Match match, bool& failed) {
  std::error_code ec;
  // Paths are gathered before anything is deleted, because removing entries during a listing may
  // change what the listing still shows.
  std::vector<fs::path> victims;
  for (auto it = fs::directory_iterator(directory, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    std::error_code entryEc;
    if (it->is_directory(entryEc)) continue;
    if (match(it->path().filename().string())) victims.push_back(it->path());
  }
  // A listing that breaks off counts as a failure, but the entries gathered up to then are still
  // deleted.
  if (ec) failed = true;
  int deleted = 0;
  for (const fs::path& victim : victims) {
    std::error_code removeEc;
    // remove also answers false when the file has vanished since the listing, which counts as
    // failed too.
    if (fs::remove(victim, removeEc)) {
      ++deleted;
    } else {
      failed = true;
    }
  }
  return deleted;
}

}  // namespace

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  const std::optional<fs::path> path = ResolvePath(name);
  return path && CanOpen(*path);
}

bool DeleteFileIfExists(std::string_view name) {
  const std::optional<fs::path> path = ResolvePath(name);
  // A file that cannot be opened for reading is left alone, unlike in DeleteMatching.
  if (!path || !CanOpen(*path)) return false;
  std::error_code ec;
  return fs::remove(*path, ec);
}

bool MatchesDosPattern(std::string_view name, std::string_view pattern) {
  if (Glob(name, pattern)) return true;
  // DOS reads "NAME.*" as "NAME with any extension, or none".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos) {
    // "*.*" shrinks to "*" here, which is how it finds "README".
    return Glob(name, pattern.substr(0, pattern.size() - 2));
  }
  return false;
}

int DeleteMatching(std::string_view pattern) {
  const std::size_t cut = pattern.find_last_of("/\\");
  const std::string_view filePattern =
      cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
  // A pattern that ends in a separator, such as "KTO_TAN/", names no files and deletes nothing.
  if (filePattern.empty()) return 0;
  std::optional<fs::path> directory;
  if (cut == std::string_view::npos) {
    directory = DataDirectory();
  } else if (cut == 0) {
    directory = fs::path("/");
  } else {
    // Wildcards work in the last component only; a '*' in the folder part is taken as an ordinary
    // character.
    directory = ResolvePath(pattern.substr(0, cut));
  }
  if (!directory) return 0;
  bool failed = false;
  return DeleteEntries(
      *directory, [&](const std::string& entry) { return MatchesDosPattern(entry, filePattern); },
      failed);
}

std::int64_t FileSizeKB(std::string_view name) {
  const std::optional<fs::path> path = ResolvePath(name);
  if (!path || !CanOpen(*path)) return -1;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(*path, ec);
  if (ec) return -1;
  // Adding 1023 before the whole-number division rounds up: 1025 gives 2048 / 1024 = 2, and so
  // 2048.
  return static_cast<std::int64_t>((size + 1023) / 1024 * 1024);
}

bool MakeDir(std::string_view name) {
  const std::optional<fs::path> path = ResolvePath(name);
  if (!path) return false;
  std::error_code ec;
  fs::create_directory(*path, ec);
  // This test alone decides the answer, so the error from creating an existing folder does no
  // harm.
  return fs::is_directory(*path, ec);
}

bool ClearDir(std::string_view name, bool remove) {
  const std::optional<fs::path> path = ResolvePath(name);
  if (!path) return false;
  std::error_code ec;
  if (!fs::exists(*path, ec)) fs::create_directory(*path, ec);
  // Stops when the name belongs to a file or the folder could not be created, for example because
  // its parent is missing.
  if (!fs::is_directory(*path, ec)) return false;
  bool failed = false;
  DeleteEntries(
      *path, [](const std::string&) { return true; }, failed);
  if (remove) {
    std::error_code removeEc;
    // remove takes only an empty folder, so a sub-folder or a file left behind makes the whole
    // call answer false.
    if (!fs::remove(*path, removeEc)) failed = true;
  }
  return !failed;
}

bool DirExists(std::string_view name) {
  const std::optional<fs::path> path = ResolvePath(name);
  if (!path) return false;
  std::error_code ec;
  if (!fs::is_directory(*path, ec)) return false;
  // Starting a listing shows whether the folder can be read; its existence alone would not tell.
  fs::directory_iterator probe(*path, ec);
  return !ec;
}

}  // namespace base
