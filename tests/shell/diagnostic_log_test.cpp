#include "shell/diagnostic_log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile.h"
#include "shell/environment_facts.h"
#include "shell/golden_helper.h"
#include "support/temp_data_dir.h"

namespace shell {
namespace {

EnvironmentFacts FixedFacts() {
  EnvironmentFacts facts;
  facts.windowsMajor = 3;
  facts.windowsMinor = 10;
  facts.dosVersion = 0x1406;  // 6.20
  facts.dataPath = "/home/anna/kassiopa";
  facts.freeBytes = std::nullopt;
  facts.memAvail = 4194304;
  facts.maxAvail = 1048576;
  facts.paradoxEngine =
      std::map<std::string, std::string>{{"UserName", "Anna"},  {"NetNamePath", "C:\\KASSIOPA"},
                                         {"NetType", "Novell"}, {"ShareLocal", "Y"},
                                         {"MaxTables", "10"},   {"RecBufs", "10"},
                                         {"MaxLocks", "32"},    {"MaxFiles", "20"},
                                         {"SwapSize", "64"}};
  facts.pdoxWinExists = false;
  return facts;
}

// The whole start-up log as the start writes it, line for line: the environment report,
// then the lines the engine and the start append.
TEST(DiagnosticLogTest, MatchesTheGoldenLogLineByLine) {
  testsupport::TempDataDir dir;
  TDiagnosticLog log;
  ASSERT_TRUE(log.StartLog(FixedFacts()));
  log.AppendLine("Env: nil");
  log.AppendLine("Eng: ok TRUE 0 ");
  log.AppendLine("Db: TRUE 0 ");
  for (const char* table : {"BuchTab", "KatTab", "AdrTab", "BlzTab"}) {
    log.AppendLine(TableLogLine(table, true, 0, ""));
  }
  log.AppendLine(TableLogLine("FristTab", false, 0, ""));
  log.AppendLine(TransCollLogLine(17));
  const std::vector<std::uint8_t> bytes = dir.ReadFile("KASSIOPA.LOG");
  const std::string actual(bytes.begin(), bytes.end());
  EXPECT_EQ(actual, shelltest::Golden("kassiopa_log.golden", actual));
  // Every line ends in CR LF, and nothing else ends a line.
  std::size_t lines = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (actual[i] == '\n') {
      ASSERT_GT(i, 0u);
      ASSERT_EQ(actual[i - 1], '\r') << "line " << lines + 1;
      ++lines;
    } else if (actual[i] == '\r') {
      ASSERT_EQ(actual[i + 1], '\n');
    }
  }
  EXPECT_EQ(lines, 28u + 9u);  // the report and the appended lines
}

TEST(DiagnosticLogTest, SectionsAndKeysThatAreMissing) {
  EnvironmentFacts facts = FixedFacts();
  facts.paradoxEngine = std::nullopt;
  facts.pdoxWinExists = true;
  facts.freeBytes = 123456789;
  const std::vector<std::string> lines = EnvironmentReportLines(facts);
  EXPECT_EQ(lines[8], "    Free=123456789");
  EXPECT_EQ(lines[14], "WIN.INI: Eintrag für [Paradox Engine] existiert nicht.");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], "WIN.INI: Eintrag für [PdoxWin] existiert.");

  facts = FixedFacts();
  const std::vector<std::string> withSection = EnvironmentReportLines(facts);
  EXPECT_EQ(withSection[8], "    Ungültiges Laufwerk");
  EXPECT_EQ(withSection[14], "WIN.INI: Eintrag für [Paradox Engine] existiert.");
  EXPECT_EQ(withSection[19], "    PX35Locking=n.a.");  // absent key
}

TEST(DiagnosticLogTest, StartLogEmptiesAnOldLog) {
  testsupport::TempDataDir dir;
  dir.WriteFile("kassiopa.log", "old contents\r\n");
  TDiagnosticLog log;
  log.StartLog(FixedFacts());
  const std::vector<std::uint8_t> bytes = dir.ReadFile("kassiopa.log");
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 10), "VERSION:\r\n");
  EXPECT_FALSE(dir.Exists("KASSIOPA.LOG") && dir.Exists("kassiopa.log") && dir.Names().size() > 1);
}

TEST(DiagnosticLogTest, AnUnwritableLogDoesNotStopAnything) {
  TDiagnosticLog log("/nonexistent-folder/KASSIOPA.LOG");
  EXPECT_FALSE(log.StartLog(FixedFacts()));
  EXPECT_FALSE(log.AppendLine("Env: nil"));
}

// A link planted in the log's place is not followed: neither the start nor an appended
// line writes into the file it points to.
TEST(DiagnosticLogTest, ALinkInThePlaceOfTheLogIsNotFollowed) {
  testsupport::TempDataDir outside;
  outside.WriteFile("fremd.txt", "fremd\n");
  testsupport::TempDataDir dir;
  std::filesystem::create_symlink(outside.File("fremd.txt"), dir.File("KASSIOPA.LOG"));
  TDiagnosticLog log(dir.File("KASSIOPA.LOG"));
  EXPECT_FALSE(log.StartLog(FixedFacts()));
  EXPECT_FALSE(log.AppendLine("Env: nil"));
  const std::vector<std::uint8_t> bytes = outside.ReadFile("fremd.txt");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "fremd\n");
}

TEST(EnvironmentFactsTest, ReadsTheProfileAndFindsNoDriveForAPlainFolder) {
  testsupport::TempDataDir dir;
  const std::filesystem::path ini = dir.Path() / "win.ini";
  {
    std::ofstream out(ini);
    out << "[Paradox Engine]\nUserName=Anna\nMaxTables=10\n\n[Drives]\n";
  }
  platform::ScopedProfilePath profile(ini);
  const EnvironmentFacts facts = GatherEnvironmentFacts(dir.Path());
  EXPECT_EQ(facts.dataPath, dir.Path().string());
  EXPECT_FALSE(facts.freeBytes.has_value());
  ASSERT_TRUE(facts.paradoxEngine.has_value());
  EXPECT_EQ(facts.paradoxEngine->at("UserName"), "Anna");
  EXPECT_EQ(facts.paradoxEngine->count("NetType"), 0u);
  EXPECT_FALSE(facts.pdoxWinExists);
  EXPECT_GT(facts.memAvail, 0u);
  EXPECT_LE(facts.maxAvail, facts.memAvail);
  EXPECT_GT(facts.windowsMajor, 0);
}

TEST(EnvironmentFactsTest, ADataDirectoryInsideAMappedDriveReportsItsFreeBytes) {
  testsupport::TempDataDir dir;
  std::filesystem::create_directories(dir.Path() / "c-drive" / "KASSIOPA");
  const std::filesystem::path ini = dir.Path() / "win.ini";
  {
    std::ofstream out(ini);
    out << "[Drives]\nC=" << (dir.Path() / "c-drive").string() << "\nC.Capacity=1M\n";
  }
  platform::ScopedProfilePath profile(ini);
  EXPECT_EQ(MappedDriveOf(dir.Path() / "c-drive" / "KASSIOPA"), std::optional<char>('C'));
  EXPECT_EQ(MappedDriveOf(dir.Path()), std::nullopt);
  const EnvironmentFacts facts = GatherEnvironmentFacts(dir.Path() / "c-drive" / "KASSIOPA");
  EXPECT_EQ(facts.freeBytes, std::optional<std::uint64_t>(1024 * 1024));
  EXPECT_FALSE(facts.paradoxEngine.has_value());
  EXPECT_EQ(DriveLetterOf("c:\\kassiopa"), std::optional<char>('C'));
  EXPECT_EQ(DriveLetterOf("/home"), std::nullopt);
}

}  // namespace
}  // namespace shell
