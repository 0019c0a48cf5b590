// kassiopa-cli clearing: the file list (list, show, delete) on files of the clearing
// directory and the SEPA file of the due diskette payments of a data set, validated
// against the official schema; and the run's channel "Disketten-Clearing" through
// run-pending --execute --drive.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli_data_set_fixture.h"
#include "tools/run_program.h"

namespace {

using clitest::CliDataSetTest;

class CliClearingTest : public CliDataSetTest {
protected:
  // A Girokonto that pays by diskette and a landlord with a bank connection.
  void AccountAndLandlord() {
    const auto added = Cli("01.01.1996", {"add-account", WriteInput("konten.json", R"([
        {"Kind": 2, "Name": "Girokonto", "BankName": "ING", "AccountNo": 5407324931,
         "BankCode": 50010517, "OpeningBalance": 1000, "DiskClearing": true}])")});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    const auto recipient = Cli("01.01.1996", {"add-recipient", WriteInput("vermieter.json", R"(
        {"Kurzname": "Vermieter", "Name": "Haus und Grund", "Bank": "Commerzbank",
         "BLZ": "37040044", "Kontonummer": "532013000"})")});
    ASSERT_EQ(recipient.exitCode, 0) << recipient.err;
  }

  void CopyGolden() {
    std::filesystem::create_directory(m_dir.File("clearing"));
    std::filesystem::copy_file(std::string(KASSIOPA_TEST_DATA) + "/payments/dtaus_single.dta",
                               m_dir.File("clearing/CL240195.000"));
  }
};

TEST_F(CliClearingTest, ListShowAndDeleteWorkOnTheFilesOfTheClearingDirectory) {
  const auto missing = Cli("24.01.1995", {"clearing", "list"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("Verzeichnis der Clearing-Dateien nicht gefunden"), std::string::npos)
      << missing.err;

  CopyGolden();
  const auto listed = Cli("24.01.1995", {"clearing", "list"});
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  EXPECT_EQ(listed.out,
            "DATEI;UEBERWEISUNGEN;SUMME_DM;BEGLEITZETTEL\nCL240195.000;1;1.234,56;fehlt\n");

  const auto shown = Cli("24.01.1995", {"clearing", "show", "CL240195.000"});
  ASSERT_EQ(shown.exitCode, 0) << shown.err;
  EXPECT_NE(shown.out.find("2;C;Verwendungszweck 1;MIETE MÄRZ 1995"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("3;E;Summe Beträge (Pfennig);0000000123456"), std::string::npos);
  EXPECT_EQ(Cli("24.01.1995", {"clearing", "show", "../KONTO.DAT"}).exitCode, 2);

  EXPECT_EQ(Cli("24.01.1995", {"clearing", "delete", "240195.001"}).exitCode, 2);
  const auto deleted = Cli("24.01.1995", {"clearing", "delete", "240195.000"});
  EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
  EXPECT_FALSE(m_dir.Exists("clearing/CL240195.000"));
}

TEST_F(CliClearingTest, SepaWritesTheDueDisketteTransfersAndNamesThoseItLeavesOut) {
  AccountAndLandlord();
  // A transfer between own accounts cannot go by diskette (the dialog offers only
  // "manuell" for it); expenses to the landlord and to a payee without bank data can.
  const auto imported =
      Cli("15.01.1996",
          {"import-bookings",
           WriteInput("b.csv",
                      "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE;AKTION\n"
                      "1;20.01.1996;Ausgabe;195,58;A2;Vermieter;Miete Januar;0;2\n"
                      "1;20.01.1996;Ausgabe;45,90;A1;Stadtwerke;Abschlag;0;2\n"
                      "1;20.03.1996;Ausgabe;10,00;A1;Stadtwerke;Später;0;2\n")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  const std::string out = m_dir.File("sepa.xml").string();
  const auto sepa = Cli("15.01.1996", {"clearing", "sepa", "--out", out});
  EXPECT_EQ(sepa.exitCode, 1) << "one transfer was left out: " << sepa.err;
  EXPECT_NE(sepa.err.find("(Stadtwerke): Der Empfänger hat keine gültige Bankleitzahl"),
            std::string::npos)
      << sepa.err;
  EXPECT_EQ(sepa.err.find("Später"), std::string::npos) << "dated after the lead time";
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("sepa.xml");
  const std::string xml(bytes.begin(), bytes.end());
  // 195,58 DM are 100.00 EUR; the landlord receives, with the IBAN of his account.
  EXPECT_NE(xml.find("<InstdAmt Ccy=\"EUR\">100.00</InstdAmt>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<IBAN>DE89370400440532013000</IBAN>"), std::string::npos);
  EXPECT_NE(xml.find("<NbOfTxs>1</NbOfTxs>"), std::string::npos);
  const testsupport::ProgramResult valid = testsupport::RunProgram(
      "/usr/bin/xmllint",
      {"--noout", "--schema", std::string(KASSIOPA_TEST_DATA) + "/payments/pain.001.001.09.epc.xsd",
       out},
      m_dir.Path());
  EXPECT_EQ(valid.exitCode, 0) << valid.err;
}

// A recipient abroad has only his IBAN and BIC (IBAN.DAT): the DTAUS file cannot pay
// him, the SEPA file does, with the stored IBAN and BIC, and stays valid.
TEST_F(CliClearingTest, AForeignRecipientsIbanAndBicReachTheSepaFile) {
  AccountAndLandlord();
  const auto badIban = Cli("01.01.1996", {"add-recipient", WriteInput("bad.json", R"(
      {"Kurzname": "Paris", "Name": "Jean Exemple", "IBAN": "FR15 2004 1010 0505 0001 3M02 606"})")});
  EXPECT_EQ(badIban.exitCode, 2);
  EXPECT_NE(badIban.err.find("Die Prüfziffern der IBAN stimmen nicht"), std::string::npos)
      << badIban.err;
  const auto added = Cli("01.01.1996", {"add-recipient", WriteInput("paris.json", R"(
      {"Kurzname": "Paris", "Name": "Jean Exemple", "IBAN": "fr14 2004 1010 0505 0001 3m02 606",
       "BIC": "PSSTFRPPPAR"})")});
  ASSERT_EQ(added.exitCode, 0) << added.err;
  EXPECT_TRUE(m_dir.Exists("IBAN.DAT"));
  const auto listed = Cli("01.01.1996", {"recipients"});
  EXPECT_NE(listed.out.find("Paris;Jean Exemple;;;;;;;;FR1420041010050500013M02606;PSSTFRPPPAR\n"),
            std::string::npos)
      << listed.out;

  const auto imported =
      Cli("15.01.1996",
          {"import-bookings",
           WriteInput("b.csv",
                      "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE;AKTION\n"
                      "1;20.01.1996;Ausgabe;391,17;A2;Paris;Ferienwohnung;0;2\n"
                      "1;20.01.1996;Ausgabe;195,58;A2;Vermieter;Miete Januar;0;2\n")});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  const std::string out = m_dir.File("sepa.xml").string();
  const auto sepa = Cli("15.01.1996", {"clearing", "sepa", "--out", out});
  ASSERT_EQ(sepa.exitCode, 0) << sepa.err;
  const std::vector<std::uint8_t> bytes = m_dir.ReadFile("sepa.xml");
  const std::string xml(bytes.begin(), bytes.end());
  EXPECT_NE(xml.find("<NbOfTxs>2</NbOfTxs>"), std::string::npos) << xml;
  // 391,17 DM are 200.00 EUR.
  const std::size_t paris = xml.find("<InstdAmt Ccy=\"EUR\">200.00</InstdAmt>");
  ASSERT_NE(paris, std::string::npos) << xml;
  const std::string tx = xml.substr(paris, xml.find("</CdtTrfTxInf>", paris) - paris);
  EXPECT_NE(tx.find("<BICFI>PSSTFRPPPAR</BICFI>"), std::string::npos) << tx;
  EXPECT_NE(tx.find("<Nm>Jean Exemple</Nm>"), std::string::npos) << tx;
  EXPECT_NE(tx.find("<IBAN>FR1420041010050500013M02606</IBAN>"), std::string::npos) << tx;
  const testsupport::ProgramResult valid = testsupport::RunProgram(
      "/usr/bin/xmllint",
      {"--noout", "--schema", std::string(KASSIOPA_TEST_DATA) + "/payments/pain.001.001.09.epc.xsd",
       out},
      m_dir.Path());
  EXPECT_EQ(valid.exitCode, 0) << valid.err;
}

// dump KONTO.DAT shows the German IBAN and BIC beside bank code and account number; write
// of the dump gives the file back byte for byte, takes the dump without them, and refuses
// an IBAN changed in the text (it follows from the numbers and would be lost).
TEST_F(CliClearingTest, DumpShowsTheAccountsIbanAndWriteKeepsTheFileByteForByte) {
  AccountAndLandlord();
  const std::vector<std::uint8_t> before = m_dir.ReadFile("KONTO.DAT");
  const auto dump = Cli("01.01.1996", {"dump", "KONTO.DAT"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  EXPECT_NE(dump.out.find("\"IBAN\": \"DE44500105175407324931\""), std::string::npos) << dump.out;

  std::filesystem::remove(m_dir.File("KONTO.DAT"));
  const auto written = Cli("01.01.1996", {"write", "KONTO.DAT"}, dump.out);
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), before);

  struct Case {
    const char* what;
    std::string from, to;
    int exitCode;
  };
  const Case cases[] = {
      {"without the IBAN", "\"IBAN\": \"DE44500105175407324931\",", "", 0},
      {"an IBAN of another account", "DE44500105175407324931", "DE89370400440532013000", 2},
      {"an IBAN for another account number", "\"AccountNo\": 5407324931",
       "\"AccountNo\": 5407324932", 2},
  };
  for (const Case& c : cases) {
    std::string text = dump.out;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << text;
    text.replace(at, c.from.size(), c.to);
    const auto result = Cli("01.01.1996", {"write", "KONTO.DAT"}, text);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.what << ": " << result.err;
    if (c.exitCode != 0) {
      EXPECT_NE(result.err.find("IBAN: wird aus den gespeicherten Feldern abgeleitet"),
                std::string::npos)
          << c.what << ": " << result.err;
    }
    EXPECT_EQ(m_dir.ReadFile("KONTO.DAT"), before) << c.what;
  }
}

// "Ausführen" for the due diskette payment: the DTAUS file goes to the diskette folder of
// drive A:, the cover sheet to the PDF printer, and the booking is marked carried out in
// the same step, so the next run has nothing left to pay.
TEST_F(CliClearingTest, RunPendingExecuteWritesTheDisketteAndMarksTheBooking) {
  AccountAndLandlord();
  ASSERT_EQ(Cli("15.01.1996",
                {"import-bookings",
                 WriteInput("b.csv",
                            "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;PERIODE;AKTION\n"
                            "1;20.01.1996;Ausgabe;195,58;A2;Vermieter;Miete Januar;0;2\n")})
                .exitCode,
            0);
  std::filesystem::create_directory(m_dir.File("diskette"));
  m_dir.WriteFile("win.ini", "[Drives]\nA=" + m_dir.File("diskette").string() + "\n");
  ::setenv("KASSIOPA_WIN_INI", m_dir.File("win.ini").c_str(), 1);
  const std::string pdf = m_dir.File("begleitzettel.pdf").string();
  const auto run = Cli("15.01.1996", {"run-pending", "--execute", "--drive", "A", "--pdf", pdf});
  const auto again = Cli("15.01.1996", {"run-pending", "--execute", "--drive", "A"});
  ::unsetenv("KASSIOPA_WIN_INI");
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n20.01.1996;1;-195,58;Disketten-Clearing;"
            "Vermieter\n");
  EXPECT_TRUE(m_dir.Exists("diskette/dtaus1"));
  EXPECT_TRUE(std::filesystem::exists(pdf));
  const auto listed = Cli("15.01.1996", {"clearing", "list"});
  EXPECT_NE(listed.out.find(";1;195,58;"), std::string::npos) << listed.out;
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(again.out, "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n");
}

}  // namespace
