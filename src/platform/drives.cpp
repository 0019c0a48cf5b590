#include "platform/drives.h"

#include <cctype>
#include <charconv>
#include <string>
#include <system_error>

#include "platform/profile.h"

namespace platform {
namespace {

constexpr std::string_view kSection = "Drives";

bool IsDriveLetter(char letter) {
  return std::isalpha(static_cast<unsigned char>(letter)) != 0;
}

std::string KeyOf(char letter) {
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
}

std::uint64_t SizeOfFiles(const std::filesystem::path& folder) {
  std::uint64_t total = 0;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(
           folder, std::filesystem::directory_options::skip_permission_denied, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code fileError;
    if (it->is_regular_file(fileError)) {
      const std::uintmax_t size = it->file_size(fileError);
      if (!fileError) total += size;
    }
  }
  return total;
}

}  // namespace

std::optional<std::uint64_t> ParseCapacity(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::uint64_t factor = 1;
  if (!text.empty()) {
    const char unit = static_cast<char>(std::toupper(static_cast<unsigned char>(text.back())));
    if (unit == 'K' || unit == 'M') {
      factor = unit == 'K' ? 1024 : 1024 * 1024;
      text.remove_suffix(1);
    }
  }
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  if (value > UINT64_MAX / factor) return std::nullopt;
  return value * factor;
}

std::optional<std::filesystem::path> DriveFolder(char letter) {
  if (!IsDriveLetter(letter)) return std::nullopt;
  Profile profile;
  if (!profile.Load(ProfilePath())) return std::nullopt;
  const std::optional<std::string> folder = profile.Find(kSection, KeyOf(letter));
  if (!folder || folder->empty()) return std::nullopt;
  return std::filesystem::path(*folder);
}

bool DriveExists(char letter) {
  return DriveFolder(letter).has_value();
}

bool DriveReady(char letter) {
  const auto folder = DriveFolder(letter);
  std::error_code error;
  return folder && std::filesystem::is_directory(*folder, error);
}

std::optional<DriveSpace> DriveSpaceOf(char letter) {
  if (!IsDriveLetter(letter)) return std::nullopt;
  Profile profile;
  if (!profile.Load(ProfilePath())) return std::nullopt;
  const std::optional<std::string> folderText = profile.Find(kSection, KeyOf(letter));
  if (!folderText || folderText->empty()) return std::nullopt;
  const std::filesystem::path folder(*folderText);
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;

  DriveSpace space;
  space.used = SizeOfFiles(folder);
  const std::optional<std::string> capacityText =
      profile.Find(kSection, KeyOf(letter) + ".Capacity");
  const std::optional<std::uint64_t> capacity =
      capacityText ? ParseCapacity(*capacityText) : std::nullopt;
  if (capacity) {
    space.free = *capacity > space.used ? *capacity - space.used : 0;
  } else {
    const std::filesystem::space_info info = std::filesystem::space(folder, error);
    space.free = error ? 0 : info.available;
  }
  space.total = space.free + space.used;
  return space;
}

std::optional<std::filesystem::path> ResolveDrivePath(std::string_view dosPath) {
  if (dosPath.size() < 2 || dosPath[1] != ':' || !IsDriveLetter(dosPath[0])) return std::nullopt;
  const std::optional<std::filesystem::path> folder = DriveFolder(dosPath[0]);
  if (!folder) return std::nullopt;
  std::filesystem::path result = *folder;
  std::string_view rest = dosPath.substr(2);
  while (!rest.empty()) {
    const std::size_t end = rest.find_first_of("\\/");
    const std::string_view part = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") return std::nullopt;
    result /= std::string(part);
  }
  return result;
}

}  // namespace platform
