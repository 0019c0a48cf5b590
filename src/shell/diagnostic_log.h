#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// What the start-up report says about the system. Gathered once at start
// (GatherEnvironmentFacts in environment_facts.h); kept apart so the report's lines
// can be checked against a golden file.
struct EnvironmentFacts {
  // The running system's version; on this platform the kernel's major and minor
  // release numbers.
  int windowsMajor = 0;
  int windowsMinor = 0;
  // Major in the low byte, minor in the high byte; on this platform the C library's.
  std::uint16_t dosVersion = 0;
  std::string programVersion = "V 1.1.5";
  // Full path of the data directory.
  std::string dataPath;
  // Free bytes of the data directory's drive; nullopt when the directory lies on no
  // drive ("Ungültiges Laufwerk").
  std::optional<std::uint64_t> freeBytes;
  std::uint64_t memAvail = 0;
  std::uint64_t maxAvail = 0;
  // The WIN.INI section [Paradox Engine]: nullopt when it does not exist, else its keys.
  std::optional<std::map<std::string, std::string>> paradoxEngine;
  bool pdoxWinExists = false;
};

// The keys of [Paradox Engine] the report lists, in order.
const std::vector<std::string>& ParadoxEngineLogKeys();

// The lines of the environment report, without line ends.
std::vector<std::string> EnvironmentReportLines(const EnvironmentFacts& facts);

// The log line of a table opened at start: "BuchTab: ok 0 <text>" when the table object
// exists, "BuchTab: nil" otherwise.
std::string TableLogLine(std::string_view tableName, bool exists, int sessionStatus,
                         std::string_view errorText);
// "#TransColl: <count>".
std::string TransCollLogLine(long long count);

// The start-up log "KASSIOPA.LOG" of the data directory: UTF-8 text with CR LF line
// ends. Every piece opens the file, writes and closes it again, so the file is complete
// up to the last piece even when the program dies right after it. Write errors are not
// reported: a log that cannot be written does not stop the program.
class TDiagnosticLog {
public:
  static constexpr const char* kFileName = "KASSIOPA.LOG";

  // The log in the data directory (resolved at every write, so it follows the data
  // directory).
  TDiagnosticLog();
  // The log at an explicit path (tests).
  explicit TDiagnosticLog(std::filesystem::path path);

  std::filesystem::path Path() const;

  // Creates the file anew and writes the environment report. Answers whether the file
  // could be written (for tests; the program ignores it).
  bool StartLog(const EnvironmentFacts& facts);
  // Appends one line.
  bool AppendLine(std::string_view text);

private:
  bool Write(const std::vector<std::string>& lines, bool truncate);

  std::filesystem::path m_path;  // empty: KASSIOPA.LOG of the data directory
};

// The program's log, started by the start-up sequence; other start-up steps append
// their lines through it. Until StartLog ran, AppendLogLine writes into the file all the
// same (it is created when missing).
TDiagnosticLog& ProgramLog();
inline bool AppendLogLine(std::string_view text) {
  return ProgramLog().AppendLine(text);
}

}  // namespace shell
