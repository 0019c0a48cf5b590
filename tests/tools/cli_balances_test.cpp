// kassiopa-cli balances: the stored balance of each account, found by lookups in the
// balance-walk index of BUCH's file, is the one reading every booking finds, for any day
// and whatever odd values the rows hold.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <string>
#include <vector>

#include "cli_data_set_fixture.h"

namespace {

class CliBalancesTest : public clitest::CliDataSetTest {
protected:
  void Sql(const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((m_dir.Path() / "BUCH.DB").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
  }

  // The balances output on each of `days`.
  std::vector<std::string> Balances(const std::vector<std::string>& days) {
    std::vector<std::string> outs;
    for (const std::string& day : days) {
      const auto run = Cli("31.12.1996", {"balances", "--date", day});
      EXPECT_EQ(run.exitCode, 0) << run.err;
      outs.push_back(run.out);
    }
    return outs;
  }
};

TEST_F(CliBalancesTest, TheIndexAnswersAsReadingEveryBookingDoes) {
  const auto imported = Cli(
      "31.12.1996", {"import-bookings", WriteInput("b.csv",
                                                   "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER\n"
                                                   "0;02.01.1996;Korrektur;100,00;;\n"
                                                   "0;05.01.1996;Ausgabe;45,90;A1;Supermarkt\n"
                                                   "0;05.01.1996;Einnahme;12,00;A1;\n"
                                                   "0;06.01.1996;Ausgabe;30,00;A1=10,00|A6=20,00;\n"
                                                   "0;07.02.1996;Ausgabe;5,00;A1;\n"
                                                   "0;09.03.1996;Einnahme;7,25;A1;\n")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  // Stored balances that tell the bookings apart, and rows as another program might leave
  // them: INDEX 7 not executed, 6 of a kind without a balance, 3 marked executed with a
  // value whose low byte is 0, 2 with a blank FATHERINDEX, 8 (a split part) of no account.
  Sql("UPDATE BUCH SET SOLLHABEN = \"INDEX\" * 1000 + 0.5;"
      "UPDATE BUCH SET AUSGEFUEHRT = 0 WHERE \"INDEX\" = 7;"
      "UPDATE BUCH SET BUCHTYPE = 2 WHERE \"INDEX\" = 6;"
      "UPDATE BUCH SET AUSGEFUEHRT = 256 WHERE \"INDEX\" = 3;"
      "UPDATE BUCH SET FATHERINDEX = NULL WHERE \"INDEX\" = 2;");
  const std::vector<std::string> days = {"01.01.1996", "02.01.1996", "05.01.1996", "06.01.1996",
                                         "31.01.1996", "07.02.1996", "31.12.1996"};
  const std::vector<std::string> indexed = Balances(days);
  EXPECT_EQ(indexed[0], "KONTO;NAME;SALDO\n0;Konto 1;0,00\n;Summe;0,00\n");
  EXPECT_NE(indexed[2].find("2000,50"), std::string::npos) << indexed[2];

  // Without the index (a file from an older release) every booking is read.
  Sql("DROP INDEX \"_px_i4_17_18_5_k1\"");
  EXPECT_EQ(Balances(days), indexed);
}

}  // namespace
