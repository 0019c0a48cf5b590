#include "install/setup/setup_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "base/data_dir.h"

namespace setup {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "Disk 12" with prefix "disk " -> 12; "Disk 012", "Disk 0" and "Disk x" -> nullopt.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
  const std::string lower = Lower(name);
  if (lower.size() <= prefix.size() || lower.compare(0, prefix.size(), prefix) != 0) {
    return std::nullopt;
  }
  const std::string_view digits = std::string_view(lower).substr(prefix.size());
  if (digits.front() == '0') return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string Trimmed(std::string_view text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && std::isspace(static_cast<unsigned char>(text[from]))) ++from;
  while (to > from && std::isspace(static_cast<unsigned char>(text[to - 1]))) --to;
  return std::string(text.substr(from, to - from));
}

std::string Broken(const std::string& detail) {
  return "Die Datei DAT.LST ist fehlerhaft:\n" + detail;
}

}  // namespace

std::optional<std::string> CheckedSubFolder(const std::string& pathName) {
  std::string path = Trimmed(pathName);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (!path.empty() && path.front() == '/') return std::nullopt;
  std::string out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(start, slash - start);
    start = slash + 1;
    if (part.empty() || part == ".") continue;
    if (!base::IsPlainFileName(part)) return std::nullopt;
    if (!out.empty()) out += '/';
    out += part;
  }
  return out;
}

ScriptReading ReadSetupScript(const platform::Profile& profile, bool needFileList) {
  ScriptReading reading;
  SetupScript script;
  const std::optional<std::string> target = profile.Find("Target", "drive");
  if (!target || Trimmed(*target).empty()) {
    reading.error = Broken("Der Eintrag [Target] drive fehlt.");
    return reading;
  }
  script.target = Trimmed(*target);
  script.mainProgram = Trimmed(profile.GetString("MainProg", "File"));
  script.title = Trimmed(profile.GetString("Title", "WinTitle"));
  if (!script.mainProgram.empty() && !base::IsPlainFileName(script.mainProgram)) {
    reading.error = Broken("Der Programmname \"" + script.mainProgram + "\" ist nicht zulässig.");
    return reading;
  }
  if (!needFileList) {
    reading.script = std::move(script);
    return reading;
  }

  const std::optional<std::string> disks = profile.Find("Disks", "ndisk");
  const std::optional<int> diskCount =
      disks ? NumberAfter("n" + Trimmed(*disks), "n") : std::optional<int>();
  if (!diskCount) {
    reading.error = Broken("Der Eintrag [Disks] ndisk fehlt oder ist keine Zahl.");
    return reading;
  }
  script.diskCount = *diskCount;

  // Every key that the reading below takes; anything else in the file is refused.
  std::set<std::string> used = {"target\ndrive", "mainprog\nfile", "title\nwintitle",
                                "disks\nndisk"};
  for (int n = 1; n <= script.diskCount; ++n) {
    const std::string disk = "Disk " + std::to_string(n);
    const std::string path = "Path " + std::to_string(n);
    for (int m = 1;; ++m) {
      const std::string fileKey = "file " + std::to_string(m);
      const std::string pathKey = "PathName " + std::to_string(m);
      const std::optional<std::string> file = profile.Find(disk, fileKey);
      const std::optional<std::string> pathName = profile.Find(path, pathKey);
      if (!file && !pathName) break;
      if (!file || !pathName) {
        reading.error = Broken("Zu [" + (file ? path : disk) + "] " + (file ? pathKey : fileKey) +
                               " fehlt der Eintrag.");
        return reading;
      }
      used.insert(Lower(disk) + "\n" + Lower(fileKey));
      used.insert(Lower(path) + "\n" + Lower(pathKey));
      ScriptFile entry;
      entry.disk = n;
      entry.index = m;
      entry.name = Trimmed(*file);
      if (!entry.name.empty() && (entry.name.back() == '%' || entry.name.back() == '*')) {
        entry.dataFile = entry.name.back() == '%';
        entry.name.pop_back();
      }
      if (!base::IsPlainFileName(entry.name)) {
        reading.error =
            Broken("Der Dateiname \"" + *file + "\" in [" + disk + "] ist nicht zulässig.");
        return reading;
      }
      const std::optional<std::string> subFolder = CheckedSubFolder(*pathName);
      if (!subFolder) {
        reading.error =
            Broken("Der Pfad \"" + *pathName + "\" in [" + path + "] ist nicht zulässig.");
        return reading;
      }
      entry.subFolder = *subFolder;
      script.files.push_back(std::move(entry));
    }
  }

  // The profile answers from the first of two sections of one name, so the keys of a
  // second one would go unseen.
  std::set<std::string> seen;
  const std::string text = profile.Serialize();
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.size() > 2 && line.front() == '[' && line.back() == ']' &&
        !seen.insert(Lower(line)).second) {
      reading.error = Broken("Der Abschnitt " + line + " steht zweimal in der Datei.");
      return reading;
    }
  }
  for (const std::string& section : profile.Sections()) {
    for (const std::string& key : profile.Keys(section)) {
      if (used.count(Lower(section) + "\n" + Lower(key)) == 0) {
        reading.error = Broken("Unbekannter Eintrag " + key + " in [" + section + "].");
        return reading;
      }
    }
    const std::string lower = Lower(section);
    const bool known = lower == "target" || lower == "mainprog" || lower == "title" ||
                       lower == "disks" || NumberAfter(section, "disk ").value_or(0) != 0 ||
                       NumberAfter(section, "path ").value_or(0) != 0;
    const int number = std::max(NumberAfter(section, "disk ").value_or(0),
                                NumberAfter(section, "path ").value_or(0));
    if (!known || number > script.diskCount) {
      reading.error = Broken("Unbekannter Abschnitt [" + section + "].");
      return reading;
    }
  }
  reading.script = std::move(script);
  return reading;
}

}  // namespace setup
