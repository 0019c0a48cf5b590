// kassiopa-cli's frame of the data-set commands: the German help of every command and
// its columns, and the exit code 2 with a German message for every wrong call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli_data_set_fixture.h"

namespace {

using clitest::CliDataSetTest;
using clitest::kCli;

TEST(CliCommandTest, HelpDescribesEveryCommandAndItsColumnsInGerman) {
  const auto overview = testsupport::RunProgram(kCli, {"--help"}, ".");
  EXPECT_EQ(overview.exitCode, 0);
  for (const char* command : {"add-account", "import-bookings", "export-bookings", "plan",
                              "run-pending", "balances", "check", "dump", "--today", "-C"}) {
    EXPECT_NE(overview.out.find(command), std::string::npos) << command;
  }
  const struct {
    const char* command;
    std::vector<const char*> words;
  } cases[] = {
      {"balances", {"KONTO", "NAME", "SALDO", "Summe", "--date"}},
      {"import-bookings",
       {"KONTO", "DATUM", "ART", "BETRAG", "KATEGORIE", "EMPFAENGER", "BUCHTEXT", "PERIODE", "ENDE",
        "AKTION", "Geschenkebox"}},
      {"export-bookings", {"GEGENUEBER", "FATHERINDEX", "--account", "--from", "--to"}},
      {"run-pending", {"DATUM", "KONTO", "BETRAG", "BUCHTEXT", "--until", "Schließen"}},
      {"add-account", {"Kind", "OpeningBalance", "NUMMER;NAME"}},
      {"check", {"Unstimmigkeit"}},
      {"plan", {"TRANS.DAT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const auto help = testsupport::RunProgram(kCli, {c.command, "--help"}, ".");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Rückgabewerte: 0 erledigt"), std::string::npos);
    for (const char* word : c.words) EXPECT_NE(help.out.find(word), std::string::npos) << word;
  }
}

TEST_F(CliDataSetTest, WrongCallsExitWithTwoAndAGermanMessage) {
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"balances", "--date", "31.02.1996"}, "--date: \"31.02.1996\" ist kein Datum"},
      {{"balances", "--farbe", "rot"}, "unbekannte Angabe \"--farbe\""},
      {{"balances", "--date"}, "--date verlangt einen Wert"},
      {{"export-bookings", "--account", "x"}, "ist keine Kontonummer"},
      {{"export-bookings", "--from", "01.01.1996", "--from", "02.01.1996"}, "zweimal"},
      {{"import-bookings"}, "erwartet 1 Dateiangabe"},
      {{"import-bookings", "fehlt.csv"}, "fehlt.csv kann nicht gelesen werden"},
      {{"add-account", "fehlt.json"}, "fehlt.json kann nicht gelesen werden"},
      {{"check", "mehr"}, "unerwartete Angabe \"mehr\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const auto result = Cli("15.01.1996", c.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  const auto noDirectory =
      testsupport::RunProgram(kCli, {"-C", (m_dir.Path() / "fehlt").string(), "balances"}, ".");
  EXPECT_EQ(noDirectory.exitCode, 2);
  const auto badToday = testsupport::RunProgram(kCli, {"--today", "heute", "balances"}, ".");
  EXPECT_EQ(badToday.exitCode, 2);
  // A directory that holds no data set is unreadable data, not a crash.
  std::filesystem::create_directory(m_dir.File("leer"));
  const auto empty = testsupport::RunProgram(kCli, {"balances"}, m_dir.File("leer"));
  EXPECT_EQ(empty.exitCode, 2);
  const auto account =
      Cli("15.01.1996", {"add-account", WriteInput("a.json", R"({"Name": "X", "Farbe": 1})")});
  EXPECT_EQ(account.exitCode, 2);
  EXPECT_NE(account.err.find("unbekanntes Feld \"Farbe\""), std::string::npos) << account.err;
}

TEST_F(CliDataSetTest, AResultThatCannotBeWrittenExitsWithThreeAndSaysWhetherDataWereStored) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const struct {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"balances"}, "die Ausgabe kann nicht geschrieben werden."},
      {{"export-bookings"}, "die Ausgabe kann nicht geschrieben werden."},
      // The run is stored before its postings are printed.
      {{"run-pending"}, "die Änderungen am Datenbestand sind gespeichert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"--today", "15.01.1996", "-C", m_dir.Path().string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto result = testsupport::RunProgram(kCli, args, std::filesystem::temp_directory_path(),
                                                "", "/dev/full");
    EXPECT_EQ(result.exitCode, 3);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

}  // namespace
