#include "payments/clearing_directory.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>

#include "base/data_dir.h"
#include "base/file_utils.h"

namespace payments {

namespace {

// The file of that name whatever its case, when it is there.
std::optional<std::filesystem::path> Existing(std::string_view name) {
  std::optional<std::filesystem::path> path = base::ResolveIn(ClearingDirectory(), name);
  std::error_code error;
  if (!path || !std::filesystem::exists(*path, error)) return std::nullopt;
  return path;
}

std::optional<std::string> ReadWhole(std::string_view name) {
  const std::optional<std::filesystem::path> path = Existing(name);
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

}  // namespace

std::filesystem::path ClearingDirectory() {
  std::error_code error;
  if (std::optional<std::filesystem::path> found = base::ResolveDataFile(kClearingDirName);
      found && std::filesystem::is_directory(*found, error))
    return *found;
  return base::DataDirectory() / kClearingDirName;
}

void MakeClearingDirectory() {
  std::error_code error;
  std::filesystem::create_directory(ClearingDirectory(), error);
}

std::string ClearingDate(const base::TDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%02u", unsigned{date.day}, unsigned{date.month},
                unsigned(date.year % 100));
  return text;
}

std::string ClearingFileName(std::string_view suffix) {
  return "CL" + std::string(suffix);
}
std::string CoverSheetFileName(std::string_view suffix) {
  return "BG" + std::string(suffix);
}

std::optional<std::string> NextClearingSuffix(std::string_view date) {
  for (int n = 0; n < 1000; ++n) {
    char number[8];
    std::snprintf(number, sizeof number, ".%03d", n);
    const std::string suffix = std::string(date) + number;
    if (!Existing(ClearingFileName(suffix)) && !Existing(CoverSheetFileName(suffix))) return suffix;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> ListClearingFiles() {
  std::error_code error;
  std::filesystem::directory_iterator it(ClearingDirectory(), error);
  if (error) return std::nullopt;
  std::vector<std::string> names;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return std::nullopt;
    const std::string name = it->path().filename().string();
    // A "~new" file is a step's file that is not (yet) in place (data_set_step.md).
    if (it->is_regular_file(error) && base::MatchesDosPattern(name, "cl*.*") &&
        !name.ends_with("~new"))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SuffixOfName(std::string_view name) {
  return name.size() > 2 ? std::string(name.substr(2, 10)) : std::string();
}

bool IsClearingSuffix(std::string_view suffix) {
  if (suffix.size() != 10 || suffix[6] != '.') return false;
  for (std::size_t i = 0; i < suffix.size(); ++i)
    if (i != 6 && (suffix[i] < '0' || suffix[i] > '9')) return false;
  return true;
}

std::optional<std::string> ReadClearingFile(std::string_view suffix) {
  return ReadWhole(ClearingFileName(suffix));
}

std::optional<std::string> ReadCoverSheetFile(std::string_view suffix) {
  return ReadWhole(CoverSheetFileName(suffix));
}

bool DeleteClearingFiles(std::string_view suffix) {
  bool ok = true;
  for (const std::string& name : {ClearingFileName(suffix), CoverSheetFileName(suffix)}) {
    if (const std::optional<std::filesystem::path> path = Existing(name)) {
      std::error_code error;
      if (!std::filesystem::remove(*path, error)) ok = false;
    }
  }
  return ok;
}

}  // namespace payments
