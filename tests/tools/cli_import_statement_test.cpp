// kassiopa-cli import-statement on a data directory with a current account of bank code
// 37050198 and account number 12345: the statements of tests/data/statements imported
// one after the other, overlapping and twice; the category rules; and bad input that
// changes nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cli_data_set_fixture.h"

namespace {

using clitest::CliDataSetTest;

constexpr const char* kAccounts =
    R"([{"Kind": 2, "Name": "Girokonto", "BankName": "Sparkasse", "AccountNo": 12345,
        "BankCode": 37050198, "OpeningBalance": 1000},
       {"Kind": 4, "Name": "Sparbuch", "BankName": "Sparkasse", "AccountNo": 777,
        "BankCode": 37050198, "OpeningBalance": 500, "AvailDate": null}])";

constexpr const char* kToday = "01.03.1996";

std::string Data(const std::string& name) {
  return std::string(KASSIOPA_TEST_DATA) + "/statements/" + name;
}

// Every file of the data directory with a digest of its bytes.
std::map<std::string, std::size_t> Files(const testsupport::TempDataDir& dir) {
  std::map<std::string, std::size_t> files;
  for (const std::string& name : dir.Names()) {
    if (!std::filesystem::is_regular_file(dir.File(name))) continue;
    const std::vector<std::uint8_t> bytes = dir.ReadFile(name);
    files[name] = std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  return files;
}

// The names whose bytes differ between two snapshots, for the failure message.
std::string Changed(const std::map<std::string, std::size_t>& a,
                    const std::map<std::string, std::size_t>& b) {
  std::string names;
  for (const auto& [name, digest] : b) {
    const auto it = a.find(name);
    if (it == a.end() || it->second != digest) names += name + " ";
  }
  return names;
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

class CliStatementTest : public CliDataSetTest {
protected:
  void SetUp() override {
    CliDataSetTest::SetUp();
    const auto added = Cli("01.01.1996", {"add-account", WriteInput("konten.json", kAccounts)});
    ASSERT_EQ(added.exitCode, 0) << added.err;
  }
  testsupport::ProgramResult Import(const std::string& file, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"import-statement", file};
    args.insert(args.end(), more.begin(), more.end());
    return Cli(kToday, args);
  }
  std::string Bookings() { return Cli(kToday, {"export-bookings"}).out; }
};

TEST_F(CliStatementTest, OverlappingStatementsImportedTwiceChangeNothingTheSecondTime) {
  const auto first = Import(Data("camt053_001_02.xml"));
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out,
            "DATUM;KONTO;BETRAG;EMPFAENGER;KATEGORIE;STATUS\n"
            "02.01.1996;1;2500,00;Arbeitgeber GmbH;Miete;ohne Regel\n"
            "03.01.1996;1;-800,00;Vermieter Müller;Miete;ohne Regel\n"
            "05.01.1996;1;-45,90;Supermarkt;Miete;ohne Regel\n");
  EXPECT_NE(first.err.find("3 Buchungen eingelesen, 0 schon vorhanden (doppelt), davon 3 ohne "
                           "Regel"),
            std::string::npos)
      << first.err;
  EXPECT_NE(first.err.find("Schlusssaldo laut Auszug am 10.01.1996: 2.654,10, Kontostand: "
                           "2.654,10 (stimmt überein)"),
            std::string::npos)
      << first.err;

  // The second statement repeats the line of 5 January (same reference) and brings one
  // line without reference.
  const auto second = Import(Data("camt053_001_08.xml"));
  ASSERT_EQ(second.exitCode, 0) << second.err;
  EXPECT_NE(second.out.find("05.01.1996;1;-45,90;Supermarkt;Miete;doppelt\n"), std::string::npos);
  EXPECT_NE(second.out.find("15.01.1996;1;-12,50;Kino Astoria;Miete;ohne Regel\n"),
            std::string::npos);
  EXPECT_NE(second.err.find("Kontostand: 2.641,60 (stimmt überein)"), std::string::npos)
      << second.err;
  ASSERT_EQ(Import(Data("mt940_latin1.sta")).exitCode, 0);
  ASSERT_EQ(Import(Data("mt940_cp850.sta")).exitCode, 0);

  const std::string bookings = Bookings();
  const auto files = Files(m_dir);
  for (const char* name :
       {"camt053_001_02.xml", "camt053_001_08.xml", "mt940_latin1.sta", "mt940_cp850.sta"}) {
    const auto again = Import(Data(name));
    EXPECT_EQ(again.exitCode, 0) << name << ": " << again.err;
    EXPECT_EQ(CountOf(again.out, ";neu\n") + CountOf(again.out, ";ohne Regel\n"), 0) << again.out;
    EXPECT_NE(again.err.find(" 0 Buchungen eingelesen"), std::string::npos) << again.err;
  }
  EXPECT_EQ(Bookings(), bookings);
  EXPECT_EQ(Changed(files, Files(m_dir)), "");  // not even TRANS.DAT is written again
  EXPECT_NE(Cli(kToday, {"balances"}).out.find("1;Girokonto;4896,60\n"), std::string::npos);
  // The bank's reference stays with the booking, the landlord is a recipient with his
  // bank account.
  EXPECT_NE(bookings.find("Miete Januar Wohnung 3. OG (Ref. REF0003)"), std::string::npos);
  EXPECT_NE(
      Cli(kToday, {"recipients"}).out.find("Vermieter Müller;Vermieter Müller;;10020030;98765;"),
      std::string::npos);
}

TEST_F(CliStatementTest, RulesGiveCategoriesAndTheFileNamesItsOwn) {
  WriteInput("KATREGEL.TXT",
             "# Kategorien der Kontoauszüge\n"
             "EMPFAENGER;supermarkt*;A1\n"
             "TEXT;gehalt *;Gehalt\n");
  const auto camt = Import(Data("camt053_001_02.xml"), {"--dry-run"});
  ASSERT_EQ(camt.exitCode, 0) << camt.err;
  EXPECT_EQ(camt.out,
            "DATUM;KONTO;BETRAG;EMPFAENGER;KATEGORIE;STATUS\n"
            "02.01.1996;1;2500,00;Arbeitgeber GmbH;Gehalt;neu\n"
            "03.01.1996;1;-800,00;Vermieter Müller;Miete;ohne Regel\n"
            "05.01.1996;1;-45,90;Supermarkt;Lebensmittel;neu\n");
  EXPECT_NE(camt.err.find("3 Buchungen würden eingelesen, 0 schon vorhanden (doppelt), davon 1 "
                          "ohne Regel"),
            std::string::npos)
      << camt.err;
  // A dry run stores nothing.
  EXPECT_EQ(CountOf(Bookings(), "\n"), 3);  // the header and the two opening balances

  // QIF names its own categories (L, S); the account is chosen.
  const auto qif = Import(Data("statement.qif"), {"--account", "2"});
  ASSERT_EQ(qif.exitCode, 0) << qif.err;
  EXPECT_EQ(qif.out,
            "DATUM;KONTO;BETRAG;EMPFAENGER;KATEGORIE;STATUS\n"
            "01.03.1996;2;-1234,56;Möbelhaus;Lebensmittel;neu\n"
            "02.03.1996;2;-100,00;Baumarkt;Gesplittete Buchung;neu\n"
            "04.03.1996;2;250,00;Flohmarkt;Miete;ohne Regel\n");
  const std::string bookings = Bookings();
  EXPECT_NE(bookings.find("Flohmarkt: Verkauf"), std::string::npos) << bookings;
}

TEST_F(CliStatementTest, BadInputChangesNothing) {
  const std::string camt = [] {
    std::ifstream in(Data("camt053_001_02.xml"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = camt;
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  struct Case {
    const char* name;
    std::string file;
    std::vector<std::string> more;
    const char* message;
  };
  const Case cases[] = {
      {"unknown account",
       WriteInput("fremd.xml", replaced("DE27370501980000012345", "DE89370400440532013000")),
       {},
       "ein Konto mit IBAN DE89 3704 0044 0532 0130 00 gibt es in Kassiopa nicht"},
      {"EUR on a DM account",
       WriteInput("euro.xml", replaced("DEM", "EUR")),
       {},
       "der Auszug ist in EUR (das Attribut Ccy von <Amt>); die Konten führen DM"},
      {"another account chosen",
       Data("camt053_001_02.xml"),
       {"--account", "2"},
       "der Auszug gehört zu IBAN DE27 3705 0198 0000 0123 45, nicht zum Konto 2"},
      {"QIF without account", Data("statement.qif"), {}, "die Datei nennt kein Konto"},
      {"malformed XML",
       WriteInput("kaputt.xml", camt.substr(0, camt.size() / 2)),
       {},
       "die XML-Datei ist fehlerhaft"},
      {"amount beyond the dialog's",
       WriteInput("gross.xml", replaced("800.00", "1000000.00")),
       {},
       "Zeile 41 (03.01.1996, -1.000.000,00): Positiver Wert kleiner als 1.000.000,00"},
  };
  const auto before = Files(m_dir);
  for (const Case& c : cases) {
    const auto r = Import(c.file, c.more);
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("es wurde nichts eingelesen"), std::string::npos) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(Changed(before, Files(m_dir)), "") << c.name;
  }
  WriteInput("KATREGEL.TXT", "TEXT;*;Kino\n");
  const auto rules = Import(Data("camt053_001_02.xml"));
  EXPECT_EQ(rules.exitCode, 2);
  EXPECT_NE(rules.err.find("KATREGEL.TXT, Zeile 1: die Kategorie \"Kino\" gibt es nicht"),
            std::string::npos)
      << rules.err;
  std::filesystem::remove(m_dir.File("KATREGEL.TXT"));
  EXPECT_EQ(Changed(before, Files(m_dir)), "");
}

TEST_F(CliStatementTest, AStepThatCannotBeSavedStoresNothing) {
  // A folder in the place of TRANS.DAT's new version: the step fails at its end, once.
  std::filesystem::create_directory(m_dir.File("TRANS.DAT~new"));
  const std::string bookings = Bookings();
  const auto before = Files(m_dir);
  const auto r = Import(Data("camt053_001_02.xml"));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("TRANS.DAT kann nicht geschrieben werden"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Es wurde nichts eingelesen."), std::string::npos) << r.err;
  EXPECT_EQ(Changed(before, Files(m_dir)), "");
  EXPECT_EQ(Bookings(), bookings);
  EXPECT_EQ(Cli(kToday, {"recipients"}).out.find("Supermarkt"), std::string::npos);
}

TEST_F(CliStatementTest, ABalanceThatDiffersIsReportedNotCorrected) {
  // The account holds a booking the bank does not know of.
  ASSERT_EQ(Cli(kToday, {"import-bookings", WriteInput("b.csv",
                                                       "KONTO;DATUM;BETRAG;KATEGORIE;BUCHTEXT\n"
                                                       "1;04.01.1996;10,00;A1;bar bezahlt\n")})
                .exitCode,
            0);
  const auto r = Import(Data("camt053_001_02.xml"));
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("3 Buchungen eingelesen"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Kontostand: 2.644,10, Differenz -10,00 (nicht ausgeglichen)"),
            std::string::npos)
      << r.err;
  EXPECT_NE(Cli(kToday, {"balances"}).out.find("1;Girokonto;2644,10\n"), std::string::npos);
}

TEST_F(CliStatementTest, EqualLinesOfOneDayStayTwoAndANewPayeeIsStoredOnce) {
  const std::string mt =
      ":20:X\n:25:37050198/12345\n:60F:C960101DEM1000,00\n"
      ":61:9601100110DR2,50NMSCNONREF\n:86:005?00KARTE?20Fahrkarte?32Verkehrsbetriebe\n"
      ":61:9601100110DR2,50NMSCNONREF\n:86:005?00KARTE?20Fahrkarte?32Verkehrsbetriebe\n"
      ":62F:C960110DEM995,00\n-\n";
  const std::string file = WriteInput("karten.sta", mt);
  const auto first = Import(file);
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(CountOf(first.out, ";ohne Regel\n"), 2);
  const auto again = Import(file);
  EXPECT_EQ(CountOf(again.out, ";doppelt\n"), 2);
  // A third ticket that day in a later file is new.
  std::string more = mt;
  more.insert(more.find(":62F:"),
              ":61:9601100110DR2,50NMSCNONREF\n:86:005?00KARTE?20Fahrkarte?32Verkehrsbetriebe\n");
  const auto third = Import(WriteInput("karten2.sta", more));
  EXPECT_EQ(CountOf(third.out, ";doppelt\n"), 2);
  EXPECT_EQ(CountOf(third.out, ";ohne Regel\n"), 1);
  EXPECT_EQ(CountOf(Cli(kToday, {"recipients"}).out, "\nVerkehrsbetriebe;"), 1);
}

}  // namespace
