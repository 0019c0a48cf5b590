#include "shell/environment_facts.h"

#include <gnu/libc-version.h>
#include <sys/resource.h>
#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/drives.h"
#include "platform/profile.h"

namespace shell {
namespace {

// "6.1.0-18-amd64" -> 6, 1.
void ParseRelease(const char* release, int* major, int* minor) {
  *major = 0;
  *minor = 0;
  std::sscanf(release, "%d.%d", major, minor);
}

std::uint16_t LibcVersionWord() {
  int major = 0;
  int minor = 0;
  std::sscanf(gnu_get_libc_version(), "%d.%d", &major, &minor);
  return static_cast<std::uint16_t>((major & 0xFF) | ((minor & 0xFF) << 8));
}

std::uint64_t MemAvailableBytes() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  std::uint64_t value = 0;
  std::string unit;
  while (in >> key >> value) {
    std::getline(in, unit);
    if (key == "MemAvailable:") return value * 1024;
  }
  return 0;
}

std::uint64_t LimitedBy(std::uint64_t bytes, int resource) {
  struct rlimit limit {};
  if (getrlimit(resource, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      limit.rlim_cur < bytes) {
    return limit.rlim_cur;
  }
  return bytes;
}

bool IsInside(const std::filesystem::path& directory, const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path dir = std::filesystem::weakly_canonical(directory, ec);
  if (ec) return false;
  const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto d = dir.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++d) {
    if (r->empty()) continue;  // a trailing separator
    if (d == dir.end() || *d != *r) return false;
  }
  return true;
}

}  // namespace

std::optional<char> DriveLetterOf(std::string_view path) {
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  }
  return std::nullopt;
}

std::optional<char> MappedDriveOf(const std::filesystem::path& directory) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::optional<std::filesystem::path> folder = platform::DriveFolder(letter);
    if (folder && IsInside(directory, *folder)) return letter;
  }
  return std::nullopt;
}

EnvironmentFacts GatherEnvironmentFacts(const std::filesystem::path& dataDirectory) {
  EnvironmentFacts facts;
  struct utsname names {};
  if (uname(&names) == 0) ParseRelease(names.release, &facts.windowsMajor, &facts.windowsMinor);
  facts.dosVersion = LibcVersionWord();

  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(dataDirectory, ec);
  facts.dataPath = (ec ? dataDirectory : absolute).lexically_normal().string();
  if (facts.dataPath.size() > 1 && facts.dataPath.back() == '/') facts.dataPath.pop_back();

  std::optional<char> drive = DriveLetterOf(facts.dataPath);
  if (!drive) drive = MappedDriveOf(dataDirectory);
  if (drive) {
    if (const std::optional<platform::DriveSpace> space = platform::DriveSpaceOf(*drive)) {
      facts.freeBytes = space->free;
    }
  }

  facts.memAvail = MemAvailableBytes();
  facts.maxAvail = LimitedBy(LimitedBy(facts.memAvail, RLIMIT_AS), RLIMIT_DATA);

  platform::Profile profile;
  profile.Load(platform::ProfilePath());
  if (profile.HasSection("Paradox Engine")) {
    std::map<std::string, std::string> keys;
    for (const std::string& key : ParadoxEngineLogKeys()) {
      if (const std::optional<std::string> value = profile.Find("Paradox Engine", key)) {
        keys[key] = *value;
      }
    }
    facts.paradoxEngine = std::move(keys);
  }
  facts.pdoxWinExists = profile.HasSection("PdoxWin");
  return facts;
}

}  // namespace shell
