// kassiopa-cli categories on a copy of the demo data directory (the delivered category
// tree and a year of bookings in two accounts): the list in tree order, a new category,
// a rename, a deletion that moves bookings, the printout, and bad input that changes
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/full_disk.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace clitest {
namespace {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;
const std::filesystem::path kDemo = std::filesystem::path(KASSIOPA_BINARY_DIR) / "demo-data";

class CliCategoriesTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(kDemo / "KAT.DB")) << kDemo;
    CopyDemo();
  }
  // The demo data over whatever the data directory holds.
  void CopyDemo() const {
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      std::filesystem::remove_all(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(kDemo)) {
      std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
    }
  }
  testsupport::ProgramResult Cli(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--today", "01.06.2026", "-C", dir.Path().string(), "categories"});
    return testsupport::RunProgram(kCli, args, std::filesystem::temp_directory_path());
  }
  std::string List() const {
    const testsupport::ProgramResult list = Cli({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    return list.out;
  }
  // The number of bookings whose KATEGORIE begins with `code`, through export-bookings.
  int BookingsIn(const std::string& prefix) const {
    const testsupport::ProgramResult out =
        testsupport::RunProgram(kCli, {"-C", dir.Path().string(), "export-bookings"},
                                std::filesystem::temp_directory_path());
    int n = 0;
    for (std::size_t at = out.out.find(";" + prefix); at != std::string::npos;
         at = out.out.find(";" + prefix, at + 1)) {
      ++n;
    }
    return n;
  }

  testsupport::TempDataDir dir;
};

TEST_F(CliCategoriesTest, ListsAddsRenamesAndDeletesOnTheManagersRules) {
  const std::string before = List();
  EXPECT_EQ(before.substr(0, before.find('\n', 60) + 1),
            "INDEX;CODE;NAME;VATER;EBENE\n1;A;Kategorien;0;1\n2;AA;Privater Haushalt;1;2\n");

  const testsupport::ProgramResult added = Cli({"add", "--parent", "AAD", "--name", "Reifen"});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  const std::string index = added.out.substr(0, added.out.find(';'));
  EXPECT_EQ(added.out, index + ";AADE\n");
  EXPECT_NE(List().find(index + ";AADE;Reifen;"), std::string::npos);

  const testsupport::ProgramResult renamed = Cli({"rename", "AADE", "--name", "Winterreifen"});
  ASSERT_EQ(renamed.exitCode, 0) << renamed.err;
  EXPECT_EQ(renamed.out, index + ";AADE;Winterreifen\n");

  // Lebenshaltung (AAB) with its sons: every booking of the branch goes to AA.
  const int inBranch = BookingsIn("AAB");
  ASSERT_GT(inBranch, 0);
  const testsupport::ProgramResult deleted = Cli({"delete", "AAB"});
  ASSERT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_EQ(deleted.out, std::to_string(inBranch) + ";0\n");
  EXPECT_EQ(BookingsIn("AAB"), 0);
  EXPECT_EQ(List().find(";AAB"), std::string::npos);
  EXPECT_FALSE(dir.Exists("BUCH~.DB"));
  EXPECT_FALSE(dir.Exists("KAT~.DB"));
}

TEST_F(CliCategoriesTest, BadInputIsRefusedWithAGermanTextAndChangesNothing) {
  const std::string before = List();
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"add", "--parent", "AAD", "--name", " "}, 2, "Der Name der Kategorie fehlt."},
      {{"add", "--parent", "AAD", "--name", std::string(65, 'x')}, 2, "höchstens 64 Zeichen"},
      {{"add", "--parent", "ZZ", "--name", "X"}, 2, "keine Kategorie mit dem Kürzel \"ZZ\""},
      {{"rename", "A", "--name", "Wurzel"}, 2, "Die Wurzel des Kategorienbaums kann weder"},
      {{"delete", "A"}, 2, "Die Wurzel des Kategorienbaums kann weder"},
      {{"delete", "AAEC"}, 2, "'Habenzinsen' wird vom Programm selbst gebraucht"},
      {{"delete", "AAG"}, 2, "ihre Unterkategorie 'Gebühren' wird vom Programm selbst gebraucht"},
      {{"add", "--parent", "AAD", "--name", "X", "--budgetart", "2", "--budget", "-5"},
       2,
       "Negative Zahlangabe unzulässig"},
      {{"frobnicate"}, 2, "unbekannter Unterbefehl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const testsupport::ProgramResult r = Cli(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(List(), before);
}

TEST_F(CliCategoriesTest, ADiskThatFillsUpInTheMiddleOfADeletionLeavesBeforeOrAfter) {
  const std::string before = List();
  const int inBranch = BookingsIn("AAB");
  ASSERT_GT(inBranch, 0);
  // BUCH.DB (and its journal) take `bytes` more, then the disk is full: somewhere in the
  // moves of the bookings, at the commit, or not at all.
  int refused = 0;
  for (const long long bytes : {0LL, 8192LL, 32768LL, 1LL << 20}) {
    SCOPED_TRACE(bytes);
    CopyDemo();
    testsupport::ProgramResult result;
    {
      testsupport::ScopedFullDisk full(KASSIOPA_FULL_DISK_SHIM, "BUCH.DB", bytes);
      result = Cli({"delete", "AAB"});
    }
    if (result.exitCode == 0) {
      EXPECT_EQ(result.out, std::to_string(inBranch) + ";0\n");
      EXPECT_EQ(BookingsIn("AAB"), 0);
      EXPECT_EQ(List().find(";AAB"), std::string::npos);
      continue;
    }
    ++refused;
    EXPECT_EQ(result.exitCode, 2) << result.err;
    // "kein Platz mehr auf dem Datenträger" where a booking's move hit it, "Der Datenträger
    // ist voll" where the commit did: either way the full disk is named.
    EXPECT_NE(result.err.find("Datenträger"), std::string::npos)
        << result.err;
    EXPECT_TRUE(result.err.find("Es wurde nichts geändert") != std::string::npos ||
                result.err.find("nicht gespeichert") != std::string::npos)
        << result.err;
    EXPECT_EQ(List(), before);
    EXPECT_EQ(BookingsIn("AAB"), inBranch);
  }
  EXPECT_GT(refused, 0);  // the disk did fill up in the middle at least once
}

TEST_F(CliCategoriesTest, PrintsTheDirectoryToAPdfFile) {
  const std::filesystem::path pdf = dir.Path() / "verzeichnis.pdf";
  const testsupport::ProgramResult printed = Cli({"print", "--pdf", pdf.string(), "--expand-all"});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  // Every icon was found among the program's pictures.
  EXPECT_EQ(printed.err.find("SOFT ASSERT"), std::string::npos) << printed.err;
  const testsupport::ProgramResult text =
      testsupport::RunProgram("/usr/bin/pdftotext", {pdf.string(), "-"}, dir.Path());
  ASSERT_EQ(text.exitCode, 0) << text.err;
  for (const char* name : {"Kategorien", "Privater Haushalt", "Habenzinsen", "Lebensmittel"}) {
    EXPECT_NE(text.out.find(name), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace clitest
