#include "safety/restore_switch.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "base/data_dir.h"
#include "base/no_follow_file.h"
#include "safety/backup_file_sets.h"
#include "store/data_set_step.h"

namespace safety {
namespace {

namespace fs = std::filesystem;

RestorePhaseHook g_phaseHook = nullptr;

constexpr std::string_view kMarkerHead = "KASSIOPA-RESTORE 1";

fs::path StagingPath() {
  return base::DataDirectory() / std::string(kStagingDirectory);
}

bool IsRegularNoLink(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  return !error && fs::is_regular_file(status);
}

bool ExistsNoFollow(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// The plain names of the ordinary files of `folder` (links and folders left out).
std::vector<std::string> RegularFiles(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    if (IsRegularNoLink(it->path())) names.push_back(it->path().filename().string());
  }
  return names;
}

std::uintmax_t SizeOf(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  return error ? 0 : size;
}

// The existing spelling of `name` in the data directory, relative ("Trans.Dat" finds
// "TRANS.DAT"), or the upper-case one for a new file.
std::string DataName(std::string_view name) {
  const std::optional<fs::path> path = base::ResolveDataFile(name);
  return path ? path->filename().string() : base::UpperCaseName(name);
}

bool ValidTarget(const std::string& target) {
  return !target.empty() && base::ResolveDataPath(target).has_value();
}

std::string MarkerText(const RestorePlan& plan) {
  std::string text(kMarkerHead);
  text += '\n';
  for (const std::string& d : plan.deletions) text += "D\t" + d + "\n";
  for (const RestorePlan::Move& m : plan.moves) text += "M\t" + m.staged + "\t" + m.target + "\n";
  text += "END\n";
  return text;
}

std::optional<RestorePlan> ParseMarker(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kMarkerHead) return std::nullopt;
  RestorePlan plan;
  bool ended = false;
  while (std::getline(in, line)) {
    if (line == "END") {
      ended = true;
      break;
    }
    const std::size_t tab = line.find('\t');
    if (tab != 1) return std::nullopt;
    if (line[0] == 'D') {
      std::string target = line.substr(2);
      if (!ValidTarget(target)) return std::nullopt;
      plan.deletions.push_back(std::move(target));
    } else if (line[0] == 'M') {
      const std::size_t second = line.find('\t', 2);
      if (second == std::string::npos) return std::nullopt;
      RestorePlan::Move move{line.substr(2, second - 2), line.substr(second + 1)};
      if (!base::IsPlainFileName(move.staged) || !ValidTarget(move.target)) return std::nullopt;
      plan.moves.push_back(std::move(move));
    } else {
      return std::nullopt;
    }
  }
  if (!ended) return std::nullopt;
  return plan;
}

bool WriteDurably(const fs::path& path, const std::string& text) {
  const int fd = base::OpenNoFollow(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return false;
  const char* data = text.data();
  std::size_t left = text.size();
  bool ok = true;
  while (ok && left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  return ok;
}

std::string ErrnoText(int error) {
  return std::strerror(error);
}

// Carries out `plan`; false (with `failed` naming what) when something could not be
// done. Safe to run again on a partly done plan.
bool CarryOut(const RestorePlan& plan, std::vector<std::string>* failed) {
  const fs::path data = base::DataDirectory();
  const fs::path staging = StagingPath();
  bool ok = true;
  for (const std::string& d : plan.deletions) {
    const std::optional<fs::path> path = base::ResolveDataPath(d);
    if (!path) continue;
    if (::unlink(path->c_str()) != 0 && errno != ENOENT) {
      failed->push_back(d + " (" + ErrnoText(errno) + ")");
      ok = false;
    }
  }
  bool tanFolder = false;
  for (const RestorePlan::Move& m : plan.moves) {
    const fs::path target = data / m.target;
    if (m.target.find('/') != std::string::npos && !tanFolder) {
      std::error_code error;
      fs::create_directory(target.parent_path(), error);
      tanFolder = true;
    }
    const fs::path source = staging / m.staged;
    if (::rename(source.c_str(), target.c_str()) != 0) {
      // Renamed already by the run a kill stopped: the staged file is gone, the target
      // is there.
      if (errno == ENOENT && !ExistsNoFollow(source) && ExistsNoFollow(target)) continue;
      failed->push_back(m.target + " (" + ErrnoText(errno) + ")");
      ok = false;
      continue;
    }
    CallRestorePhase("moved");
  }
  store::SyncDirectory(data);
  if (tanFolder) store::SyncDirectory(data / std::string(kTanDirectory));
  return ok;
}

}  // namespace

void SetRestorePhaseHook(RestorePhaseHook hook) {
  g_phaseHook = hook;
}

void CallRestorePhase(const char* phase) {
  if (g_phaseHook != nullptr) g_phaseHook(phase);
}

RestorePlan PlanRestore() {
  RestorePlan plan;
  const fs::path staging = StagingPath();
  const std::vector<std::string> staged = RegularFiles(staging);
  auto stagedName = [&](std::string_view wanted) -> std::optional<std::string> {
    for (const std::string& name : staged) {
      if (base::SameNameIgnoringCase(name, wanted)) return name;
    }
    return std::nullopt;
  };

  // TAN files: the folder holds exactly the backup's afterwards.
  std::vector<std::string> tanTargets;
  for (const std::string& name : staged) {
    if (!IsTanFileName(name)) continue;
    const std::string target = std::string(kTanDirectory) + "/" + name;
    tanTargets.push_back(name);
    plan.moves.push_back({name, target});
  }
  if (const std::optional<fs::path> tanDir = base::ResolveDataFile(kTanDirectory)) {
    for (const std::string& name : RegularFiles(*tanDir)) {
      bool replaced = false;
      for (const std::string& t : tanTargets) replaced = replaced || t == name;
      if (!replaced) plan.deletions.push_back(tanDir->filename().string() + "/" + name);
    }
  }

  for (std::string_view name : kBackupDataFiles) {
    const std::optional<std::string> found = stagedName(name);
    if (!found) continue;
    const std::string target = DataName(name);
    if (SizeOf(staging / *found) == 0) {
      // A data file the backed-up set did not have.
      if (ExistsNoFollow(base::DataDirectory() / target)) plan.deletions.push_back(target);
    } else {
      plan.moves.push_back({*found, target});
    }
  }
  for (std::string_view name : kBackupOptionalFiles) {
    const std::optional<std::string> found = stagedName(name);
    const std::string target = DataName(name);
    if (found) {
      plan.moves.push_back({*found, target});
    } else if (!base::SameNameIgnoringCase(name, "RaloDxJ.kzw") &&
               ExistsNoFollow(base::DataDirectory() / target)) {
      plan.deletions.push_back(target);
    }
  }
  // What the old tables and steps leave beside the files: a journal would be played
  // into the restored table at its next opening.
  for (std::string_view table : kBackupTables) {
    const std::string base = DataName(table);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
      if (ExistsNoFollow(base::DataDirectory() / (base + suffix))) {
        plan.deletions.push_back(base + suffix);
      }
    }
  }
  for (const std::string& name : RegularFiles(base::DataDirectory())) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, "~new") == 0) {
      plan.deletions.push_back(name);
    }
  }
  return plan;
}

SwitchOutcome SwitchToRestored(std::string* error) {
  const fs::path data = base::DataDirectory();
  const RestorePlan plan = PlanRestore();
  const fs::path draft = data / kRestoreMarkerDraftName;
  const fs::path marker = data / kRestoreMarkerName;
  if (!WriteDurably(draft, MarkerText(plan))) {
    const int cause = errno;
    ::unlink(draft.c_str());
    if (error != nullptr) {
      *error = "Die Datei " + std::string(kRestoreMarkerName) + " kann nicht geschrieben werden (" +
               ErrnoText(cause) + "). Die bisherigen Daten sind unverändert.";
    }
    return SwitchOutcome::kOldKept;
  }
  if (::rename(draft.c_str(), marker.c_str()) != 0) {
    const int cause = errno;
    ::unlink(draft.c_str());
    if (error != nullptr) {
      *error = "Die Datei " + std::string(kRestoreMarkerName) + " kann nicht angelegt werden (" +
               ErrnoText(cause) + "). Die bisherigen Daten sind unverändert.";
    }
    return SwitchOutcome::kOldKept;
  }
  store::SyncDirectory(data);
  CallRestorePhase("marked");

  std::vector<std::string> failed;
  if (!CarryOut(plan, &failed)) {
    if (error != nullptr) {
      std::string names;
      for (const std::string& f : failed) names += (names.empty() ? "" : ", ") + f;
      *error =
          "Die Sicherungskopie ist geladen, aber nicht alle Dateien konnten an ihren Platz "
          "gebracht werden (" +
          names + "). Das geschieht beim nächsten Start des Programms.";
    }
    return SwitchOutcome::kFinishAtStart;
  }
  ::unlink(marker.c_str());
  store::SyncDirectory(data);
  CallRestorePhase("done");
  RemoveStagingFolder();
  return SwitchOutcome::kRestored;
}

bool RemoveStagingFolder() {
  const fs::path staging = StagingPath();
  std::error_code error;
  const fs::file_status status = fs::symlink_status(staging, error);
  if (!fs::exists(status)) return true;
  if (!fs::is_directory(status)) {
    // A link or a file in the folder's place: removed itself, nothing it points to.
    return ::unlink(staging.c_str()) == 0;
  }
  // remove_all does not follow links inside the folder.
  fs::remove_all(staging, error);
  return !error;
}

std::string SettleRestoreAtStart() {
  const fs::path data = base::DataDirectory();
  std::string line;
  ::unlink((data / kRestoreMarkerDraftName).c_str());
  const fs::path marker = data / kRestoreMarkerName;
  if (IsRegularNoLink(marker)) {
    std::ifstream in(marker, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<RestorePlan> plan = ParseMarker(text.str());
    if (!plan) {
      // Never written like this by the program: leave everything for inspection.
      return "Restore: FEHLER " + std::string(kRestoreMarkerName) + " ist unlesbar";
    }
    std::vector<std::string> failed;
    if (!CarryOut(*plan, &failed)) {
      line = "Restore: FEHLER";
      for (const std::string& f : failed) line += " " + f;
      return line;
    }
    ::unlink(marker.c_str());
    store::SyncDirectory(data);
    line = "Restore: abgeschlossen (" + std::to_string(plan->moves.size()) + " Dateien)";
  }
  if (ExistsNoFollow(StagingPath())) {
    const bool removed = RemoveStagingFolder();
    if (line.empty()) line = "Restore:";
    line += removed ? " verworfen import.$$$" : " FEHLER import.$$$ bleibt";
  }
  return line;
}

}  // namespace safety

namespace safety {

bool RestorePending() {
  std::error_code error;
  return fs::exists(fs::symlink_status(base::DataDirectory() / kRestoreMarkerName, error));
}

bool SettleRestoreLocked(std::string* line, std::string* error) {
  const fs::path data = base::DataDirectory();
  if (line != nullptr) line->clear();
  std::error_code ignored;
  const bool something = RestorePending() ||
                         fs::exists(fs::symlink_status(data / kRestoreMarkerDraftName, ignored)) ||
                         fs::exists(fs::symlink_status(StagingPath(), ignored));
  if (!something) return true;
  const int fd = ::open(data.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    // The holder's own line, as the table engine names it.
    std::string holder;
    std::ifstream in(data / "KASSIOPA.LCK", std::ios::binary);
    std::getline(in, holder);
    while (!holder.empty() && (holder.back() == '\r' || holder.back() == '\n')) holder.pop_back();
    if (error != nullptr) {
      *error = "Die Daten werden gerade von einem anderen Programm bearbeitet: " +
               (holder.empty() ? std::string("einem anderen Programm") : holder) +
               ". Es wurde nichts verändert.";
    }
    return false;
  }
  const std::string settled = SettleRestoreAtStart();
  if (line != nullptr) *line = settled;
  if (fd >= 0) ::close(fd);  // releases the lock
  return true;
}

}  // namespace safety
