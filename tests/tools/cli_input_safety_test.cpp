// What import-bookings and add-account refuse before it reaches the tables: bytes no
// text may hold (malformed UTF-8, NUL), unless --encoding cp1252 converts the file; a
// KONTO name that several accounts carry; and a data directory with a link out of it,
// which no command opens (the file outside stays as it was).

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "cli_data_set_fixture.h"

namespace {

using clitest::CliDataSetTest;

// Every regular file of the data directory with its bytes.
std::map<std::string, std::vector<std::uint8_t>> Files(const testsupport::TempDataDir& dir) {
  std::map<std::string, std::vector<std::uint8_t>> files;
  for (const std::string& name : dir.Names()) {
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.File(name)))) {
      files[name] = dir.ReadFile(name);
    }
  }
  return files;
}

class CliInputSafetyTest : public CliDataSetTest {
protected:
  void AddGirokonto() {
    const auto added = Cli("01.01.1996", {"add-account", WriteInput("konto.json", R"(
        {"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
         "BankCode": 37050198, "OpeningBalance": 1000})")});
    ASSERT_EQ(added.exitCode, 0) << added.err;
  }
};

TEST_F(CliInputSafetyTest, ImportRefusesBytesNoTextMayHoldAndStoresNothingOfTheFile) {
  AddGirokonto();
  const auto exportBefore = Cli("15.01.1996", {"export-bookings"});
  struct Case {
    std::string line;  // the third line; the second is a good booking with a new recipient
    std::string message;
  };
  const Case cases[] = {
      {"1;21.01.1996;5,00;A1;M\xFCller;", "Zeile 3, Spalte 23: kein gültiges UTF-8 (Byte FC)"},
      {"1;21.01.1996;5,00;A1;;ab\xE2\x82", "Zeile 3, Spalte 25: kein gültiges UTF-8 (Byte E2)"},
      {std::string("1;21.01.1996;5,00;A1;;a\0b", 25), "Zeile 3, Spalte 24: ein Nullzeichen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string input = WriteInput("fehler.csv",
                                         "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT\n"
                                         "1;20.01.1996;10,00;A1;Neuer Laden;gut\n" +
                                             c.line + "\n");
    const auto filesBefore = Files(m_dir);
    const auto result = Cli("15.01.1996", {"import-bookings", input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("es wurde nichts eingelesen"), std::string::npos) << result.err;
    EXPECT_EQ(Files(m_dir), filesBefore);
    EXPECT_EQ(Cli("15.01.1996", {"export-bookings"}).out, exportBefore.out);
  }
  const auto unknown =
      Cli("15.01.1996", {"import-bookings", "--encoding", "latin9", WriteInput("x.csv", "")});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("\"latin9\" ist keine bekannte Kodierung"), std::string::npos)
      << unknown.err;
}

TEST_F(CliInputSafetyTest, Cp1252IsConvertedOnRequestAndTheExportIsUtf8) {
  AddGirokonto();
  const std::string input = WriteInput("ansi.csv",
                                       "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT\r\n"
                                       "1;20.01.1996;10,00;A1;M\xFCller;Gr\xFC\xDF"
                                       "e \x80\r\n");
  const auto imported = Cli("15.01.1996", {"import-bookings", "--encoding", "cp1252", input});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const auto exported = Cli("15.01.1996", {"export-bookings", "--from", "20.01.1996"});
  EXPECT_TRUE(base::IsValidUtf8(exported.out));
  EXPECT_NE(exported.out.find(";Lebensmittel;Müller;1;20.01.1996;"), std::string::npos)
      << exported.out;
  EXPECT_NE(exported.out.find(";Grüße €;"), std::string::npos) << exported.out;
}

TEST_F(CliInputSafetyTest, AddAccountRefusesMalformedTextsAndConvertsCp1252OnRequest) {
  struct Case {
    std::string json;
    std::string message;
  };
  const Case cases[] = {
      {"{\"Kind\": 2, \"Name\": \"M\xFCller\"}",
       "ist kein gültiges JSON: ungültiges UTF-8 (Zeile 1, Spalte 23); eine Datei in "
       "Windows-1252 liest --encoding cp1252"},
      {R"({"Kind": 0, "Name": "Kasse\u0000zwei"})",
       "Konto: das Feld \"Name\" enthält ein Nullzeichen (\\u0000)"},
      {R"([{"Kind": 0, "Name": "Kasse"}, {"Kind": 2, "BankName": "Bank\u0000"}])",
       "Konto 2: das Feld \"BankName\" enthält ein Nullzeichen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string input = WriteInput("konto.json", c.json);
    const auto filesBefore = Files(m_dir);
    const auto result = Cli("01.01.1996", {"add-account", input});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(Files(m_dir), filesBefore);
  }
  const auto converted =
      Cli("01.01.1996", {"add-account", "--encoding", "cp1252",
                         WriteInput("konto.json", "{\"Kind\": 0, \"Name\": \"M\xFCller\"}")});
  ASSERT_EQ(converted.exitCode, 0) << converted.err;
  EXPECT_EQ(converted.out, "1;Müller\n");
  EXPECT_NE(Cli("01.01.1996", {"balances"}).out.find("1;Müller;0,00\n"), std::string::npos);
}

// The account pages let two accounts share a name (only account number and bank code
// must differ); a name in KONTO or in a transfer's EMPFAENGER must then pick one.
TEST_F(CliInputSafetyTest, ANameTwoAccountsCarryIsRefusedWithTheirNumbers) {
  const auto added = Cli("01.01.1996", {"add-account", WriteInput("konten.json", R"(
      [{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
        "BankCode": 37050198},
       {"Kind": 2, "Name": "Girokonto", "BankName": "Volksbank", "AccountNo": 678,
        "BankCode": 37060193}])")});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  EXPECT_EQ(added.out, "1;Girokonto\n2;Girokonto\n");
  const auto exportBefore = Cli("15.01.1996", {"export-bookings"});
  const std::string both =
      "den Namen \"Girokonto\" tragen mehrere Konten (Nummern 1, 2); "
      "geben Sie die Nummer an";
  struct Case {
    const char* file;
    std::string message;
  };
  const Case cases[] = {
      {"KONTO;DATUM;BETRAG;KATEGORIE\nGirokonto;20.01.1996;1,00;A1\n",
       "Zeile 2, Spalte KONTO: " + both},
      {"KONTO;DATUM;ART;BETRAG;EMPFAENGER\n0;20.01.1996;Umbuchung;1,00;Girokonto\n",
       "Zeile 2, Spalte EMPFAENGER: " + both},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto result = Cli("15.01.1996", {"import-bookings", WriteInput("name.csv", c.file)});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(Cli("15.01.1996", {"export-bookings"}).out, exportBefore.out);
  }
  const auto byNumber =
      Cli("15.01.1996", {"import-bookings", WriteInput("nummer.csv",
                                                       "KONTO;DATUM;BETRAG;KATEGORIE\n"
                                                       "2;20.01.1996;1,00;A1\n")});
  EXPECT_EQ(byNumber.exitCode, 0) << byNumber.err;
}

TEST_F(CliInputSafetyTest, ALinkOutOfTheDataDirectoryIsRefusedAndTheFileOutsideStaysAsItWas) {
  AddGirokonto();
  testsupport::TempDataDir outside;
  outside.WriteFile("fremd.txt", "nicht überschreiben\n");
  const std::filesystem::path foreign = outside.File("fremd.txt");
  const std::string bookings =
      WriteInput("b.csv", "KONTO;DATUM;BETRAG;KATEGORIE\n1;20.01.1996;1,00;A1\n");
  const std::string account = WriteInput("k.json", R"({"Kind": 0, "Name": "Kasse"})");
  // A link in the place of the lock file, of the log, of a data file, and one to a file
  // outside that does not exist yet.
  for (const char* name : {"KASSIOPA.LCK", "KASSIOPA.LOG", "KONTO.DAT", "BUCH.DB-journal"}) {
    SCOPED_TRACE(name);
    const bool existed = m_dir.Exists(name);
    const std::filesystem::path aside = m_dir.File(std::string(name) + ".aside");
    if (existed) std::filesystem::rename(m_dir.File(name), aside);
    const std::filesystem::path target =
        std::string(name) == "BUCH.DB-journal" ? outside.File("neu") : foreign;
    std::filesystem::create_symlink(target, m_dir.File(name));
    const auto filesBefore = Files(m_dir);
    // (write exits 3, "not written", as for any data directory it cannot take.)
    const std::string emptyAgenda =
        R"({"Type": 7078, "Limit": 20, "Delta": 5, "Items": [], "Duplicates": 0})";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"import-bookings", bookings},
          {"add-account", account},
          {"run-pending"},
          {"write", "TRANS.DAT"},
          {"balances"}}) {
      SCOPED_TRACE(command.front());
      const auto refused = Cli("15.01.1996", command, emptyAgenda);
      EXPECT_EQ(refused.exitCode, command.front() == "write" ? 3 : 2);
      EXPECT_NE(refused.err.find("Im Datenverzeichnis ist \"" + std::string(name) +
                                 "\" ein Verweis auf \"" + target.string() +
                                 "\" außerhalb des Verzeichnisses"),
                std::string::npos)
          << refused.err;
      EXPECT_NE(refused.err.find("es wurde nichts geändert"), std::string::npos) << refused.err;
    }
    EXPECT_EQ(outside.ReadFile("fremd.txt"),
              std::vector<std::uint8_t>(std::begin("nicht überschreiben\n"),
                                        std::end("nicht überschreiben\n") - 1));
    EXPECT_FALSE(outside.Exists("neu"));
    EXPECT_EQ(Files(m_dir), filesBefore);
    std::filesystem::remove(m_dir.File(name));
    if (existed) std::filesystem::rename(aside, m_dir.File(name));
  }
  // A link that stays inside the directory is a second name, and is read as before.
  std::filesystem::create_symlink("KONTO.DAT", m_dir.File("Konto-Kopie.dat"));
  const auto balances = Cli("15.01.1996", {"balances"});
  EXPECT_EQ(balances.exitCode, 0) << balances.err;
  EXPECT_NE(balances.out.find("1;Girokonto;1000,00\n"), std::string::npos) << balances.out;
}

}  // namespace
