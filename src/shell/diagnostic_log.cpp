#include "shell/diagnostic_log.h"

#include <cstdio>
#include <string>

#include "base/data_dir.h"
#include "base/no_follow_file.h"

namespace shell {
namespace {

const std::string kIndent = "    ";

std::filesystem::path DefaultLogPath() {
  const std::optional<std::filesystem::path> resolved =
      base::ResolveDataFile(TDiagnosticLog::kFileName);
  return resolved ? *resolved : base::DataDirectory() / TDiagnosticLog::kFileName;
}

}  // namespace

const std::vector<std::string>& ParadoxEngineLogKeys() {
  static const std::vector<std::string> kKeys = {
      "UserName",  "NetNamePath", "NetType",  "ShareLocal", "PX35Locking",
      "MaxTables", "RecBufs",     "MaxLocks", "MaxFiles",   "SwapSize"};
  return kKeys;
}

std::vector<std::string> EnvironmentReportLines(const EnvironmentFacts& facts) {
  std::vector<std::string> lines;
  lines.push_back("VERSION:");
  lines.push_back(kIndent + "Windows=" + std::to_string(facts.windowsMajor) + "." +
                  std::to_string(facts.windowsMinor));
  lines.push_back(kIndent + "DOS=" + std::to_string(facts.dosVersion));
  lines.push_back(kIndent + "Kassiopa=" + facts.programVersion);
  lines.push_back("");
  lines.push_back("Kassiopa-Pfad=" + facts.dataPath);
  lines.push_back("");
  lines.push_back("DISK:");
  lines.push_back(facts.freeBytes ? kIndent + "Free=" + std::to_string(*facts.freeBytes)
                                  : kIndent + "Ungültiges Laufwerk");
  lines.push_back("");
  lines.push_back("MEMORY:");
  lines.push_back(kIndent + "MemAvail=" + std::to_string(facts.memAvail));
  lines.push_back(kIndent + "MaxAvail=" + std::to_string(facts.maxAvail));
  lines.push_back("");
  const std::string engine = "WIN.INI: Eintrag für [Paradox Engine] existiert";
  lines.push_back(engine + (facts.paradoxEngine ? "." : " nicht."));
  if (facts.paradoxEngine) {
    for (const std::string& key : ParadoxEngineLogKeys()) {
      const auto found = facts.paradoxEngine->find(key);
      lines.push_back(kIndent + key + "=" +
                      (found != facts.paradoxEngine->end() ? found->second : "n.a."));
    }
  }
  lines.push_back("");
  lines.push_back(std::string("WIN.INI: Eintrag für [PdoxWin] existiert") +
                  (facts.pdoxWinExists ? "." : " nicht."));
  lines.push_back("");
  return lines;
}

std::string TableLogLine(std::string_view tableName, bool exists, int sessionStatus,
                         std::string_view errorText) {
  std::string line(tableName);
  line += ": ";
  if (!exists) return line + "nil";
  line += "ok " + std::to_string(sessionStatus) + " ";
  line += errorText;
  return line;
}

std::string TransCollLogLine(long long count) {
  return "#TransColl: " + std::to_string(count);
}

TDiagnosticLog::TDiagnosticLog() = default;

TDiagnosticLog::TDiagnosticLog(std::filesystem::path path) : m_path(std::move(path)) {}

std::filesystem::path TDiagnosticLog::Path() const {
  return m_path.empty() ? DefaultLogPath() : m_path;
}

bool TDiagnosticLog::StartLog(const EnvironmentFacts& facts) {
  return Write(EnvironmentReportLines(facts), true);
}

bool TDiagnosticLog::AppendLine(std::string_view text) {
  return Write({std::string(text)}, false);
}

bool TDiagnosticLog::Write(const std::vector<std::string>& lines, bool truncate) {
  const std::filesystem::path path = Path();
  std::FILE* file = base::FopenNoFollow(path, truncate ? "wb" : "ab");
  if (file == nullptr) return false;
  bool ok = true;
  for (const std::string& line : lines) {
    ok = std::fwrite(line.data(), 1, line.size(), file) == line.size() && ok;
    ok = std::fwrite("\r\n", 1, 2, file) == 2 && ok;
  }
  ok = std::fclose(file) == 0 && ok;
  return ok;
}

TDiagnosticLog& ProgramLog() {
  static TDiagnosticLog log;
  return log;
}

}  // namespace shell
