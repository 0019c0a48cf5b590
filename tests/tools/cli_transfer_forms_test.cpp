// The transfer forms through kassiopa-cli: run-pending --execute prints the due
// transfers of an account that pays by printed forms into a PDF, and the positions are
// checked in the PDF itself (pdftotext -bbox, poppler-utils).

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "cli_data_set_fixture.h"
#include "payments/bic_directory.h"
#include "payments/pdf_text.h"

namespace {

struct Word {
  int page = 0;
  double xMm = 0.0;  // left edge on the paper
  double yMm = 0.0;  // top edge
  std::string text;
};

std::vector<Word> PdfWords(const std::filesystem::path& file) {
  const testsupport::ProgramResult result = testsupport::RunProgram(
      "/usr/bin/pdftotext", {"-bbox", file.string(), "-"}, file.parent_path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  std::vector<Word> words;
  int page = 0;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) ++page;
    std::smatch m;
    if (std::regex_search(line, m, word)) {
      constexpr double kMmPerPoint = 25.4 / 72.0;
      words.push_back({page, std::stod(m[1]) * kMmPerPoint, std::stod(m[2]) * kMmPerPoint, m[3]});
    }
  }
  return words;
}

// How many words `text` of page `page` start within half a millimetre of (x, y) mm.
int WordsAt(const std::vector<Word>& words, int page, const std::string& text, double x, double y) {
  int found = 0;
  for (const Word& w : words) {
    if (w.page == page && w.text == text && std::fabs(w.xMm - x) < 0.5 &&
        std::fabs(w.yMm - y) < 0.5) {
      ++found;
    }
  }
  return found;
}

class CliTransferFormsTest : public clitest::CliDataSetTest {
protected:
  void SetUp() override {
    CliDataSetTest::SetUp();
    const std::string account =
        WriteInput("giro.json", R"({"Kind": 2, "Name": "Giro", "BankName": "Stadtsparkasse Köln",
                         "AccountNo": 987654, "BankCode": 37050198, "TransferPrint": true,
                         "DatexJ": true})");
    ASSERT_EQ(Cli(kToday, {"add-account", account}).exitCode, 0);
    const std::string recipient =
        WriteInput("mueller.json", R"({"Kurzname": "Mueller", "Name": "Elektro Müller GmbH",
                            "Bank": "Sparkasse KölnBonn", "BLZ": "37050198",
                            "Kontonummer": 1234567897})");
    const testsupport::ProgramResult added = Cli(kToday, {"add-recipient", recipient});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "Mueller;Elektro Müller GmbH\n");
  }

  static constexpr const char* kToday = "10.03.1995";
};

TEST_F(CliTransferFormsTest, ExecutePrintsEachDueTransferAtItsPlaceAndMarksIt) {
  // The settings as a user would edit them: upper form at (70, 10).
  const testsupport::ProgramResult written =
      Cli(kToday, {"write", "ueb_konf.dat"},
          R"({"SheetX": 70, "SheetY": 10, "SheetY2": 116.1, "StripX": 12, "StripY": 120,
          "EndlessX": 64, "EndlessY": 14, "Paper": 0})");
  ASSERT_EQ(written.exitCode, 0) << written.err;
  // 58 characters of purpose: the second purpose line holds the last one.
  const std::string bookings =
      WriteInput("due.csv",
                 "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;AKTION\n"
                 "Giro;08.03.1995;1.234,50;A2;Mueller;Rechnung 4711 vom 01.03.1995 Kundennummer "
                 "0815 Vielen Dank;3\n"
                 "Giro;09.03.1995;20,00;A2;Mueller;Rechnung 4712;3\n"
                 "Giro;09.03.1995;5,00;A2;Neu;ohne Bankverbindung;3\n"
                 "Giro;09.03.1995;30,00;A2;Mueller;per Datex-J;1\n");
  const testsupport::ProgramResult imported = Cli(kToday, {"import-bookings", bookings});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;

  const std::string pdf = m_dir.File("formulare.pdf").string();
  const testsupport::ProgramResult run = Cli(kToday, {"run-pending", "--execute", "--pdf", pdf});
  EXPECT_EQ(run.exitCode, 1) << run.err;  // two payments stay due
  EXPECT_EQ(run.out,
            "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n"
            "08.03.1995;1;-1234,50;Ueberweisungsdruck;Mueller\n"
            "09.03.1995;1;-20,00;Ueberweisungsdruck;Mueller\n");
  EXPECT_NE(
      run.err.find("Beim Empfänger fehlt die Bankleitzahl oder die Kontonummer. Die "
                   "Zahlung an \"Neu\" vom 09.03.1995 wird nicht gedruckt und bleibt fällig."),
      std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Ausführungsweg (Datex-J) noch nicht verfügbar"), std::string::npos);

  ASSERT_EQ(paymentstest::PdfPageCount(pdf), 2);
  const std::vector<Word> words = PdfWords(pdf);
  struct Expected {
    const char* text;
    double x, y;  // mm on the paper
    int count;
  };
  const Expected first[] = {
      {"Stadtsparkasse", 70.0, 2.5, 1},  // upper SenderBank box at (0, -7.5)
      {"37050198", 122.0, 6.0, 1},       // upper SenderBankCode (52, -4)
      {"Elektro", 77.0, 17.0, 1},        // RecipientName (7, 7)
      {"1234567897", 77.0, 26.0, 1},     // RecipientAccount (7, 16)
      {"37050198", 171.0, 26.0, 1},      // RecipientBankCode (101, 16)
      {"**1.234,50", 151.0, 42.5, 1},    // "**" (81, 32.5) and amount (85.5, 32.5)
      {"k", 77.0, 60.0, 1},              // purpose characters 58 ff. at (7, 50)
      {"987654", 77.0, 77.0, 1},         // SenderAccount (7, 67)
      {"**1.234,50", 131.5, 77.0, 1},    // (61.5, 67) and (66, 67)
      {"09.03.1995", 151.0, 112.1, 0},   // the date is the booking's
      {"08.03.1995", 151.0, 112.1, 1},   // lower form at SheetY2 116.1: date (81, -4)
      {"Elektro", 77.0, 123.1, 1},       // lower RecipientName
      {"987654", 16.0, 114.5, 1},        // strip at (12, 120): SenderAccount (4, -5.5)
      {"Elektro", 14.0, 127.0, 1},       // strip RecipientName box (2, 7)
      {"**1.234,50", 16.0, 165.5, 1},    // strip (4, 45.5) and (8.5, 45.5)
  };
  for (const Expected& e : first) {
    SCOPED_TRACE(std::string(e.text) + " at " + std::to_string(e.x) + ", " + std::to_string(e.y));
    EXPECT_EQ(WordsAt(words, 1, e.text, e.x, e.y), e.count);
  }
  EXPECT_EQ(WordsAt(words, 2, "**20,00", 151.0, 42.5), 1);
  EXPECT_EQ(WordsAt(words, 2, "09.03.1995", 151.0, 112.1), 1);

  // Printed and marked: the next run has nothing left for the forms.
  const testsupport::ProgramResult again =
      Cli(kToday, {"run-pending", "--execute", "--pdf", m_dir.File("zwei.pdf").string()});
  EXPECT_EQ(again.out, "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n");
  EXPECT_NE(again.err.find("0 ausgeführt, 2 bleiben fällig"), std::string::npos) << again.err;
}

TEST_F(CliTransferFormsTest, WithoutAPrinterNothingIsMarkedAndTheFileIsWrittenWithDefaults) {
  const std::string bookings =
      WriteInput("due.csv",
                 "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;AKTION\n"
                 "Giro;08.03.1995;10,00;A2;Mueller;Miete;3\n");
  ASSERT_EQ(Cli(kToday, {"import-bookings", bookings}).exitCode, 0);
  const testsupport::ProgramResult run = Cli(kToday, {"run-pending", "--execute"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, "DATUM;KONTO;BETRAG;KANAL;EMPFAENGER\n");
  EXPECT_NE(run.err.find("Druckfehler!: Sie haben keinen Drucker gewählt, bzw. ich kann den "
                         "Drucker nicht ansprechen..."),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("Druckfehler!: Der Überweisungsdruck wurde abgebrochen..."),
            std::string::npos);
  // Loading the settings at "start" wrote the defaults.
  EXPECT_EQ(std::filesystem::file_size(m_dir.File("UEB_KONF.DAT")), 48u);
  const testsupport::ProgramResult dumped = Cli(kToday, {"dump", "ueb_konf.dat"});
  EXPECT_NE(dumped.out.find("\"SheetY2\": 120.1"), std::string::npos) << dumped.out;

  EXPECT_EQ(Cli(kToday, {"run-pending", "--pdf", "x.pdf"}).exitCode, 2);
}

TEST_F(CliTransferFormsTest, ADamagedSettingsFileIsKeptAndTheTestPageUsesTheDefaults) {
  m_dir.WriteFile("ueb_konf.dat", std::string("\x87\x00\x00", 3));
  const std::string pdf = m_dir.File("probe.pdf").string();
  const testsupport::ProgramResult printed = Cli(kToday, {"print-transfer-test", "--pdf", pdf});
  ASSERT_EQ(printed.exitCode, 0) << printed.err;
  EXPECT_NE(printed.err.find("ueb_konf.dat ist beschädigt"), std::string::npos);
  EXPECT_EQ(std::filesystem::file_size(m_dir.File("ueb_konf.dat")), 3u);
  ASSERT_EQ(paymentstest::PdfPageCount(pdf), 1);
  const std::vector<Word> words = PdfWords(pdf);
  EXPECT_EQ(WordsAt(words, 1, "Kreditinstitut", 64.0, 6.5), 1);  // the upper form at (64, 14)
  EXPECT_EQ(WordsAt(words, 1, "1234567890", 71.0, 30.0), 1);
  EXPECT_EQ(WordsAt(words, 1, "1234567890", 71.0, 136.1), 1);  // the lower one at 120.1
  EXPECT_EQ(WordsAt(words, 1, "**1.234,56", 10.0, 169.5), 1);  // the strip at (6, 124)
}

TEST_F(CliTransferFormsTest, ImportTakesOnlyTheChannelsTheAccountPaysBy) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"Giro;08.03.1995;10,00;A2;Mueller;Miete;2", "das Konto zahlt nicht über Disketten-Clearing"},
      {"Giro;08.03.1995;Einnahme;10,00;E1;Mueller;Gehalt;3",
       "nur eine Ausgabe kann über einen Ausführungsweg gehen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const bool income = std::string(c.line).find("Einnahme") != std::string::npos;
    const std::string file = WriteInput(
        "one.csv",
        std::string(income ? "KONTO;DATUM;ART;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;AKTION\n"
                           : "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT;AKTION\n") +
            c.line + "\n");
    const testsupport::ProgramResult imported = Cli(kToday, {"import-bookings", file});
    EXPECT_EQ(imported.exitCode, 2);
    EXPECT_NE(imported.err.find(c.error), std::string::npos) << imported.err;
  }
}

TEST_F(CliTransferFormsTest, RecipientsWithoutCompleteBankDataAreRefusedAndNothingIsStored) {
  const std::string list = WriteInput(
      "list.json", R"([{"Kurzname": "Schulze", "Name": "Schulze", "Bank": "Sparkasse KölnBonn",
                        "BLZ": 37050198, "Kontonummer": 1234567897},
                       {"Kurzname": "Ohne", "Name": "Ohne Bank"}])");
  const testsupport::ProgramResult refused = Cli(kToday, {"add-recipient", list});
  EXPECT_EQ(refused.exitCode, 2);
  EXPECT_NE(refused.err.find("Bitte überprüfen...: Sie haben keine vollständige Bankverbindung "
                             "angegeben, ist das richtig?"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("list.json, Empfänger 2: der Empfänger wird nicht übernommen"),
            std::string::npos);
  const std::string wrong = WriteInput("wrong.json", R"({"Kurzname": "X", "Konto": "1"})");
  EXPECT_EQ(Cli(kToday, {"add-recipient", wrong}).exitCode, 2);
  // The German IBAN is derived; the BIC is the one of the installed bank directory.
  EXPECT_EQ(Cli(kToday, {"recipients"}).out,
            "KURZNAME;NAME;BANK;BLZ;KONTONUMMER;STRASSE;ORT;TELEFON;INFO;IBAN;BIC\n"
            "Mueller;Elektro Müller GmbH;Sparkasse KölnBonn;37050198;1234567897;;;;;"
            "DE98370501981234567897;" +
                payments::InstalledBicOf(37050198) + "\n");
}

}  // namespace
