// kassiopa-cli check: a data set the commands made passes; a damaged running balance, a
// transfer without its counter booking and a split whose parts do not add up are named.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <memory>
#include <string>

#include "cli_data_set_fixture.h"
#include "store/booking_store.h"
#include "store/database.h"

namespace {

class CliCheckTest : public clitest::CliDataSetTest {
protected:
  void SetUp() override {
    CliDataSetTest::SetUp();
    const auto imported =
        Cli("15.01.1996",
            {"import-bookings", WriteInput("b.csv",
                                           "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER\n"
                                           "0;02.01.1996;Korrektur;100,00;;\n"
                                           "0;05.01.1996;Ausgabe;45,90;A1;Supermarkt\n"
                                           "0;06.01.1996;Ausgabe;30,00;A1=10,00|A6=20,00;\n"
                                           "0;07.01.1996;Ausgabe;5,00;A1;\n")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
  }

  // Changes one stored booking behind the booking store's back, as a damaged file would.
  void Damage(std::int32_t index, void (*change)(store::TBuchRecord&)) {
    store::TDatabaseOptions options;
    options.directory = m_dir.Path();
    options.dataSet = false;
    std::unique_ptr<store::TDatabase> db = store::TDatabase::Start(options, nullptr);
    ASSERT_NE(db, nullptr);
    ASSERT_TRUE(db->Buch().Acquire());
    store::TBuchRecord b;
    ASSERT_TRUE(db->Buch().ReadByKey(index, b));
    change(b);
    ASSERT_TRUE(db->Buch().Update(b));
    db->Buch().Release();
  }
};

TEST_F(CliCheckTest, ACleanDataSetPassesAndEachDamageIsNamed) {
  const auto clean = Cli("15.01.1996", {"check"});
  EXPECT_EQ(clean.exitCode, 0) << clean.out << clean.err;
  EXPECT_EQ(clean.out, "");

  // INDEX 1 correction, 2 expense, 3 split parent with parts 4 and 5, 6 expense.
  Damage(2, [](store::TBuchRecord& b) { b.SOLLHABEN = 60.0; });
  const auto balance = Cli("15.01.1996", {"check"});
  EXPECT_EQ(balance.exitCode, 1);
  EXPECT_EQ(balance.out,
            "Buchung 2 vom 05.01.1996 (Konto 0): gespeicherter Kontostand 60,00, berechnet "
            "54,10\n");
  EXPECT_NE(balance.err.find("1 Unstimmigkeit(en) in 6 Buchungen"), std::string::npos)
      << balance.err;

  Damage(2, [](store::TBuchRecord& b) { b.SOLLHABEN = 54.10; });
  Damage(5, [](store::TBuchRecord& b) { b.BETRAG = -25.0; });
  Damage(6, [](store::TBuchRecord& b) { b.GEGENUEBER = 99; });
  const auto more = Cli("15.01.1996", {"check"});
  EXPECT_EQ(more.exitCode, 1);
  EXPECT_EQ(more.out,
            "Buchung 6 vom 07.01.1996 (Konto 0): die Gegenbuchung 99 fehlt\n"
            "Buchung 3 vom 06.01.1996 (Konto 0): Betrag -30,00, Summe der Splitter -35,00\n");
}

// A value of the wrong kind, which SQLite's own check does not see, stops the check with
// the file and the row named: it never reads as one booking fewer.
TEST_F(CliCheckTest, AValueOfTheWrongKindIsNamedWithItsRow) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((m_dir.Path() / "BUCH.DB").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE BUCH SET DATUM = 'gestern' WHERE \"INDEX\" = 2", nullptr,
                         nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const auto run = Cli("15.01.1996", {"check"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("BUCH.DB: Zeile 2, Feld 5 hat keinen gültigen Wert"), std::string::npos)
      << run.err;
}

// A text with a line break (as a bank's statement lines bring) is written quoted over two
// lines; reading the export back takes both lines as one record, and keeps the text's
// leading and trailing spaces.
TEST_F(CliCheckTest, AQuotedLineBreakSurvivesExportAndImport) {
  Damage(2, [](store::TBuchRecord& b) { b.BUCHTEXT = " Miete Mai\r\nWohnung 3; \"Nord\" "; });
  const auto exported = Cli("15.01.1996", {"export-bookings"});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  ASSERT_NE(exported.out.find("\" Miete Mai\r\nWohnung 3; \"\"Nord\"\" \""), std::string::npos)
      << exported.out;

  clitest::CliDataDir fresh;
  ASSERT_TRUE(fresh.Make());
  const auto imported =
      fresh.Cli("15.01.1996", {"import-bookings", fresh.WriteInput("alle.csv", exported.out)});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(fresh.Cli("15.01.1996", {"export-bookings"}).out, exported.out);
}

}  // namespace

namespace {

// One page inside BUCH.DB's b-tree overwritten: the file still opens, and reading it may
// find fewer bookings without an error. check must name the file, not count the rest.
TEST(CliCheckFileTest, ADamagedPageOfATableFileIsNamedAndFailsTheCheck) {
  testsupport::TempDataDir dir;
  const testsupport::ProgramResult made = testsupport::RunProgram(
      clitest::kMakeDataSet,
      {dir.Path().string(), "--accounts", "2", "--bookings", "3000", "--seed", "3"}, dir.Path());
  ASSERT_EQ(made.exitCode, 0) << made.err;
  const auto check = [&] {
    return testsupport::RunProgram(clitest::kCli, {"-C", dir.Path().string(), "check"},
                                   std::filesystem::temp_directory_path());
  };
  const testsupport::ProgramResult sound = check();
  ASSERT_EQ(sound.exitCode, 0) << sound.err;

  std::vector<std::uint8_t> bytes = dir.ReadFile("BUCH.DB");
  constexpr std::size_t kPage = 4096;  // SQLite's default page size, as the tables use it
  ASSERT_GT(bytes.size(), 20 * kPage);
  const std::size_t page = bytes.size() / kPage / 2;  // well inside the rows' b-tree
  for (std::size_t i = 0; i < kPage; ++i)
    bytes[page * kPage + i] = static_cast<std::uint8_t>(i * 7);
  dir.WriteFile("BUCH.DB", bytes);

  const testsupport::ProgramResult damaged = check();
  EXPECT_EQ(damaged.exitCode, 1) << damaged.err;
  EXPECT_NE(damaged.out.find("BUCH.DB ist beschädigt"), std::string::npos) << damaged.out;
  EXPECT_EQ(damaged.out.find("KAT.DB"), std::string::npos) << damaged.out;
  EXPECT_NE(damaged.err.find("Sicherung"), std::string::npos) << damaged.err;
}

}  // namespace
