// The generator program as the build runs it.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_data_dir.h"

namespace {

// Each test gets its own temporary directory. It holds the sources the test writes, the
// generator's "out" directory and the captured stderr.
class MakeTablesTest : public ::testing::Test {
protected:
  // Runs the generator; answers its exit code and keeps what it wrote to stderr.
  int Run(const std::string& categories, const std::string& banks) {
    // The single quotes let a path contain spaces; a path must not contain a single quote itself.
    const std::string command = std::string("'") + KASSIOPA_MAKE_TABLES + "' --categories '" +
                                categories + "' --banks '" + banks + "' --output '" +
                                (dir.Path() / "out").string() + "' >/dev/null 2>'" +
                                dir.File("stderr").string() + "'";
    const int status = std::system(command.c_str());
    const std::vector<std::uint8_t> bytes = dir.ReadFile("stderr");
    // The assignment replaces the text of an earlier run, so a test checks the messages of its
    // latest run.
    stderrText.assign(bytes.begin(), bytes.end());
    // A generator ended by a signal has no exit code; -1 matches none of the codes the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<std::string> Output() const {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code passed in, a missing "out" gives an empty loop instead of an exception,
    // so "not created" and "created but empty" both read as no output.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path() / "out", ec)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string DeliveredSource() const {
    std::ifstream in(KASSIOPA_KAT_SOURCE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testsupport::TempDataDir dir;
  std::string stderrText;
};

TEST_F(MakeTablesTest, WritesTheFiveTablesAndReplacesAnEarlierRun) {
  dir.WriteFile("banks.txt", std::string_view("10000000\t09\tBundesbank\tBerlin\n"));
  ASSERT_EQ(Run(KASSIOPA_KAT_SOURCE, dir.File("banks.txt").string()), 0) << stderrText;
  const std::vector<std::string> tables = {"ADR.DB", "BLZ.DB", "BUCH.DB", "FRIST.DB", "KAT.DB"};
  EXPECT_EQ(Output(), tables);
  // The second run finds the five files of the first in place and must still succeed.
  ASSERT_EQ(Run(KASSIOPA_KAT_SOURCE, dir.File("banks.txt").string()), 0) << stderrText;
  EXPECT_EQ(Output(), tables);
}

TEST_F(MakeTablesTest, FaultySourcesNameTheirLinesAndWriteNothing) {
  std::string source = DeliveredSource();
  // The leading newline ties the match to the start of a line, so a row such as "128;9;0;AAGA;" is
  // not hit.
  const std::string row = "\n28;9;0;AAGA;";
  source.replace(source.find(row), row.size(), "\n28;9;0;AAGX;");
  dir.WriteFile("kat.csv", source);
  dir.WriteFile("banks.txt", std::string_view("10000000\t09\tBundesbank\tBerlin\n123\t09\tX\tY\n"));
  EXPECT_EQ(Run(dir.File("kat.csv").string(), dir.File("banks.txt").string()), 1);
  EXPECT_NE(stderrText.find("kat.csv:"), std::string::npos) << stderrText;
  EXPECT_NE(stderrText.find("INDEX 28 must have the code \"AAGA\""), std::string::npos)
      << stderrText;
  EXPECT_NE(stderrText.find("banks.txt:2: bank code \"123\" is not 8 digits"), std::string::npos)
      << stderrText;
  EXPECT_TRUE(Output().empty());
}

TEST_F(MakeTablesTest, MissingSourcesAndBadArgumentsFail) {
  EXPECT_EQ(Run(KASSIOPA_KAT_SOURCE, dir.File("missing.txt").string()), 1);
  EXPECT_NE(stderrText.find("missing.txt: cannot be read"), std::string::npos) << stderrText;
  EXPECT_TRUE(Output().empty());

  // Run passes all three options, so the incomplete command is built here. Exit code 2 keeps wrong
  // arguments apart from the 1 of faulty sources.
  const std::string command = std::string("'") + KASSIOPA_MAKE_TABLES + "' --output x 2>/dev/null";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

}  // namespace
