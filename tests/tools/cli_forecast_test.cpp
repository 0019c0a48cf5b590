// kassiopa-cli forecast, snapshot and reorganise as the user runs them: the forecast's
// balances at the year ends and at its end, the day a balance is reached, and afterwards
// every file of the data directory as before (KASSIOPA.SET aside: its commit counter
// counts the steps of the forecast).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tools/cli_data_set_fixture.h"

namespace clitest {
namespace {

constexpr const char* kAccounts =
    R"([{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
        "BankCode": 37050198, "OpeningBalance": 1000}])";

// Salary and rent every month from 1 February 1996.
constexpr const char* kOrders =
    "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE\n"
    "1;01.02.1996;Einnahme;2.500,00;E1;;Gehalt;1\n"
    "1;01.02.1996;Ausgabe;800,00;A2;Vermieter;Miete;1\n";

std::map<std::string, std::vector<std::uint8_t>> Files(const testsupport::TempDataDir& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : dir.Names()) {
    if (name == "KASSIOPA.SET" || name == "KASSIOPA.LCK") continue;
    files[name] = dir.ReadFile(name);
  }
  return files;
}

class CliForecastTest : public CliDataSetTest {
protected:
  void SetUp() override {
    CliDataSetTest::SetUp();
    const auto added = Cli("01.01.1996", {"add-account", WriteInput("konten.json", kAccounts)});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const auto imported =
        Cli("15.01.1996", {"import-bookings", WriteInput("auftraege.csv", kOrders)});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    std::filesystem::remove(m_dir.File("konten.json"));
    std::filesystem::remove(m_dir.File("auftraege.csv"));
  }
};

TEST_F(CliForecastTest, AForecastReportsTheYearEndsAndLeavesEveryFileAsItWas) {
  const auto before = Files(m_dir);
  const auto until = Cli("15.01.1996", {"forecast", "--until", "30.06.1998", "--account", "1"});
  ASSERT_EQ(until.exitCode, 0) << until.err;
  EXPECT_EQ(Files(m_dir), before);
  // Header, 31.12.1996, 31.12.1997 and the end.
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = until.out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      out.push_back(until.out.substr(start, end - start));
    }
    return out;
  }();
  ASSERT_EQ(lines.size(), 4u) << until.out;
  EXPECT_EQ(lines[0], "DATUM;KONTO;SALDO");
  EXPECT_EQ(lines[1].substr(0, 13), "31.12.1996;1;");
  EXPECT_EQ(lines[2].substr(0, 13), "31.12.1997;1;");
  EXPECT_EQ(lines[3].substr(0, 13), "30.06.1998;1;");
  // Eleven months of 1.700 DM on the opening 1.000 DM, give or take interest and fees.
  const double y1996 =
      std::stod(lines[1].substr(13).replace(lines[1].substr(13).find(','), 1, "."));
  EXPECT_NEAR(y1996, 1000.0 + 11 * 1700.0, 300.0) << lines[1];

  // The day 5.000 DM are reached: the forecast stops with the second salary, on 1 March
  // (1.000 + 2.500 - 800 + 2.500), before that day's rent.
  const auto balance = Cli("15.01.1996", {"forecast", "--balance", "5.000,00"});
  ASSERT_EQ(balance.exitCode, 0) << balance.err;
  EXPECT_NE(balance.out.find("\n01.03.1996;1;5200,00\n"), std::string::npos) << balance.out;
  EXPECT_EQ(balance.out.find("31.12.1996"), std::string::npos) << balance.out;
  EXPECT_EQ(Files(m_dir), before);

  // A balance not reached before the year 3000: told, exit 1, nothing changed.
  const auto never =
      Cli("15.01.1996", {"forecast", "--balance", "1.000.000.000,00", "--account", "1"});
  EXPECT_EQ(never.exitCode, 1) << never.err;
  EXPECT_NE(never.err.find("Der Betrag von 1.000.000.000,00 DM wird bis zum 01.01.3000 nicht "
                           "erreicht."),
            std::string::npos)
      << never.err;
  EXPECT_NE(never.out.find("\n31.12.2999;1;"), std::string::npos);
  EXPECT_EQ(Files(m_dir), before);
}

TEST_F(CliForecastTest, BadCallsAreRefusedAndChangeNothing) {
  const auto before = Files(m_dir);
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"forecast"}, "genau eine der Angaben --until und --balance"},
      {{"forecast", "--until", "31.12.1997", "--balance", "1,00"}, "genau eine der Angaben"},
      {{"forecast", "--balance", "zehn"}, "ist kein Betrag"},
      {{"forecast", "--until", "01.01.1990"}, "liegt vor dem heutigen Tag"},
      {{"forecast", "--until", "31.12.1997", "--account", "7"}, "steht nicht in der Kontenliste"},
      {{"snapshot", "take", "0"}, "keine Nummer einer Kopie"},
      {{"snapshot", "copy", "1"}, "erwartet ist take, restore, aside oder delete"},
      {{"snapshot", "restore", "1"}, "nicht vollständig vorhanden (Fehler 2)"},
  };
  for (const Case& c : cases) {
    const auto result = Cli("15.01.1996", c.args);
    EXPECT_EQ(result.exitCode, 2) << c.args[0] << " " << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
  EXPECT_EQ(Files(m_dir), before);
}

TEST_F(CliForecastTest, SnapshotTakeRestoreAndReorganise) {
  const auto before = Files(m_dir);
  ASSERT_EQ(Cli("15.01.1996", {"snapshot", "take", "3"}).exitCode, 0);
  EXPECT_TRUE(m_dir.Exists("BUCH3.DB"));
  EXPECT_TRUE(m_dir.Exists("KASSIOP3.GRP"));
  // A run changes the data set; the restore puts it back and the slot is gone.
  ASSERT_EQ(Cli("15.06.1996", {"run-pending"}).exitCode, 0);
  ASSERT_NE(Files(m_dir)["BUCH.DB"], before.at("BUCH.DB"));
  const auto restored = Cli("15.06.1996", {"snapshot", "restore", "3"});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(Files(m_dir), before);

  const auto reorganised = Cli("15.01.1996", {"reorganise"});
  ASSERT_EQ(reorganised.exitCode, 0) << reorganised.err;
  EXPECT_NE(reorganised.out.find(" Buchungen, 0 neu berechnet"), std::string::npos)
      << reorganised.out;
  ASSERT_EQ(Cli("15.01.1996", {"snapshot", "take", "2"}).exitCode, 0);
  ASSERT_EQ(Cli("15.01.1996", {"snapshot", "delete", "2"}).exitCode, 0);
  EXPECT_FALSE(m_dir.Exists("BUCH2.DB"));
}

// A damaged slot cannot be restored; "aside" keeps every byte of it under other names, so
// the slot is gone and the data set stays as it is.
TEST_F(CliForecastTest, ADamagedSnapshotIsSetAsideNotLost) {
  ASSERT_EQ(Cli("15.01.1996", {"snapshot", "take", "1"}).exitCode, 0);
  m_dir.WriteFile("TRANS1.DAT", "kaputt");
  const auto before = Files(m_dir);
  const auto refused = Cli("15.01.1996", {"snapshot", "restore", "1"});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("Fehler 5001, TRANS1.DAT"), std::string::npos) << refused.err;
  EXPECT_EQ(Files(m_dir), before);

  const auto aside = Cli("15.01.1996", {"snapshot", "aside", "1"});
  ASSERT_EQ(aside.exitCode, 0) << aside.err;
  EXPECT_NE(aside.out.find("TRANS1.DAT.defekt\n"), std::string::npos) << aside.out;
  auto after = Files(m_dir);
  for (const std::string name : {"BUCH1.DB", "ADR1.DB", "FRIST1.DB", "KAT1.DB", "KONTO1.DAT",
                                 "TRANS1.DAT", "FSA1.DAT", "KASSIOP1.GRP", "TREE1.DAT"}) {
    if (before.count(name) == 0) continue;
    const auto& bytes = before.at(name);
    ASSERT_EQ(after.count(name + ".defekt"), 1u) << name;
    EXPECT_EQ(after[name + ".defekt"], bytes) << name;
    EXPECT_EQ(after.count(name), 0u) << name;
  }
  const auto nothing = Cli("15.01.1996", {"snapshot", "aside", "1"});
  EXPECT_EQ(nothing.exitCode, 2);
  EXPECT_NE(nothing.err.find("nicht vorhanden"), std::string::npos) << nothing.err;
}

}  // namespace
}  // namespace clitest
