#include "install/setup/share_setup.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "install/setup/setup_texts.h"
#include "platform/drives.h"
#include "platform/responder.h"
#include "platform/share_hook.h"

namespace setup {
namespace fs = std::filesystem;
namespace {

constexpr const char* kSearchList[] = {"C:\\", "C:\\DOS\\", "C:\\BIN\\",
                                       "D:\\", "D:\\DOS\\", "D:\\BIN\\"};
constexpr std::size_t kBlock = 61440;

void Exclaim(std::string_view text) {
  platform::ShowMessageBox(text, kCaption, platform::BoxIcon::Exclamation);
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

enum class BackupOutcome { kDone, kNoAutoexec, kFailed };

// Byte-for-byte copy in blocks; fails when fewer bytes are written than read.
BackupOutcome Backup(const fs::path& autoexec, const fs::path& backup) {
  std::error_code ec;
  if (!fs::exists(autoexec, ec)) return BackupOutcome::kNoAutoexec;
  const int in = ::open(autoexec.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return BackupOutcome::kFailed;
  const int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) {
    ::close(in);
    return BackupOutcome::kFailed;
  }
  std::array<char, kBlock> buffer{};
  bool ok = true;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (::write(out, buffer.data(), static_cast<size_t>(got)) != got) {
      ok = false;
      break;
    }
  }
  ::close(in);
  ok = ::fsync(out) == 0 && ok;
  ok = ::close(out) == 0 && ok;
  return ok ? BackupOutcome::kDone : BackupOutcome::kFailed;
}

std::optional<std::vector<std::string>> ReadLines(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  if (in.bad()) return std::nullopt;
  return lines;
}

// Through a file beside it and a rename: a failed write leaves the old file whole.
bool WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
  const fs::path temporary = path.parent_path() / (path.filename().string() + ".$$$");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    out.flush();
    if (!out) {
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(temporary, path, ec);
  if (ec) fs::remove(temporary, ec);
  return !ec;
}

}  // namespace

std::optional<std::size_t> FindPathLine(const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string upper = " " + lines[i];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (std::size_t at = upper.find("PATH", 1); at != std::string::npos;
         at = upper.find("PATH", at + 1)) {
      const bool before = IsLetter(upper[at - 1]);
      const bool after = at + 4 < upper.size() && IsLetter(upper[at + 4]);
      if (!before && !after) return i + 1;
    }
  }
  return std::nullopt;
}

std::vector<std::string> WithShareLines(const std::vector<std::string>& lines, std::size_t insertAt,
                                        const std::string& shareLine) {
  const std::vector<std::string> block = {"REM ****** RALO - Kassiopa ******", shareLine,
                                          "REM ***"};
  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i + 1 == insertAt) out.insert(out.end(), block.begin(), block.end());
    out.push_back(lines[i]);
  }
  if (insertAt > lines.size()) out.insert(out.end(), block.begin(), block.end());
  return out;
}

std::optional<std::string> FindShareProgram() {
  for (const char* folder : kSearchList) {
    const std::string dosPath = std::string(folder) + "SHARE.EXE";
    const std::optional<fs::path> path = platform::ResolveDrivePath(dosPath);
    std::error_code ec;
    if (path && fs::is_regular_file(*path, ec)) return dosPath;
  }
  return std::nullopt;
}

bool EnsureShare() {
  if (platform::CurrentShareHook().IsShareLoaded()) return true;

  const std::optional<fs::path> autoexec = platform::ResolveDrivePath("C:\\AUTOEXEC.BAT");
  const std::optional<fs::path> backup = platform::ResolveDrivePath("C:\\AUTOEXEC.KS0");
  const BackupOutcome backedUp =
      autoexec && backup ? Backup(*autoexec, *backup) : BackupOutcome::kFailed;

  if (backedUp == BackupOutcome::kDone) {
    const std::optional<std::vector<std::string>> lines = ReadLines(*backup);
    if (!lines) {
      Exclaim(kAutoexecFileError);
      return false;
    }
    std::size_t insertAt = 1;
    std::string shareLine = "SHARE.EXE";
    if (const std::optional<std::size_t> pathLine = FindPathLine(*lines)) {
      insertAt = *pathLine + 1;
    } else {
      const std::optional<std::string> found = FindShareProgram();
      if (!found) {
        Exclaim(kShareMissing);
        return false;
      }
      shareLine = *found;
    }
    if (!WriteLines(*autoexec, WithShareLines(*lines, insertAt, shareLine))) {
      Exclaim(kAutoexecFileError);
      return false;
    }
    Exclaim(kAutoexecPatched);
    Exclaim(kRestartNotice);
    return true;
  }
  if (backedUp == BackupOutcome::kNoAutoexec) {
    const std::optional<std::string> found = FindShareProgram();
    if (!found) {
      Exclaim(kShareMissing);
      return false;
    }
    if (!WriteLines(*autoexec, WithShareLines({}, 1, *found))) {
      Exclaim(kAutoexecFileError);
      return false;
    }
    return true;
  }
  Exclaim(kAutoexecFileError);
  return false;
}

}  // namespace setup
