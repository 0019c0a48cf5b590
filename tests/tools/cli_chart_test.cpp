// kassiopa-cli chart as a script runs it: a data directory with a small category tree,
// two accounts and their bookings; the items as text, the chart as PDF and PNG.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/stream_registry.h"
#include "payments/pdf_text.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "support/full_disk.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

class CliChartTest : public ::testing::Test {
protected:
  void SetUp() override {
    store::RegisterAccountTypes(base::StreamRegistry());
    store::AccountCollection accounts;
    store::Account giro = store::NewAccount(store::AccountKind::Current);
    giro.Name = "Girokonto";
    accounts.AddAccount(giro);
    ASSERT_TRUE(accounts.SaveAccounts());

    store::TDatabaseOptions options;
    options.createMissingTables = true;
    options.makeBuchTable = [](store::TDbEngine& session) -> std::unique_ptr<store::TDbTable> {
      return std::make_unique<store::TBookingStore>(session);
    };
    std::unique_ptr<store::TDatabase> database = store::TDatabase::Start(options, nullptr);
    ASSERT_NE(database, nullptr);
    store::TKatTable& kat = database->Kat();
    ASSERT_TRUE(kat.Acquire());
    const struct {
      std::int32_t father;
      const char* code;
      const char* name;
      std::uint8_t sons;
    } categories[] = {{0, "A", "Kategorien", 2},
                      {1, "AA", "Haushalt", 2},
                      {2, "AAA", "Lebensmittel", 0},
                      {2, "AAB", "Auto", 0},
                      {1, "AB", "Gehalt", 0}};
    for (const auto& c : categories) {
      store::TKatRecord r;
      r.FATHERINDEX = c.father;
      r.ALPHAINDEX = c.code;
      r.NAME = c.name;
      r.NUMSONS = c.sons;
      ASSERT_NE(kat.AppendWithNewKey(r), 0);
    }
    kat.Release();
    auto& buch = dynamic_cast<store::TBookingStore&>(database->Buch());
    ASSERT_TRUE(buch.Acquire());
    const struct {
      std::int32_t category;
      const char* code;
      std::uint8_t month;
      double amount;
    } bookings[] = {
        {2, "AA", 1, -10.0}, {3, "AAA", 2, -25.5}, {4, "AAB", 3, -70.0}, {5, "AB", 1, 1500.0}};
    for (const auto& b : bookings) {
      store::TBuchRecord r = store::TBookingStore::NewBooking();
      r.KONTO = 0;
      r.DATUM = {15, b.month, 1996};
      r.BETRAG = b.amount;
      r.KATRECID = b.category;
      r.KATEGORIE = b.code;
      const std::int32_t index = buch.AppendWithNewKey(r);
      ASSERT_NE(index, 0);
      ASSERT_TRUE(buch.RecomputeBalances(index));
    }
    buch.Release();
  }

  testsupport::ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "chart");
    return testsupport::RunProgram(kCli, args, m_dir.Path());
  }

  testsupport::TempDataDir m_dir;
};

TEST_F(CliChartTest, ValuesComeInTheChartsOrderWithADecimalComma) {
  const testsupport::ProgramResult share = Run({"share", "--category", "2", "--expenses", "--from",
                                                "01.01.1996", "--to", "31.12.1996", "--values"});
  ASSERT_EQ(share.exitCode, 0) << share.err;
  EXPECT_EQ(share.out, "Haushalt\t10,00\nLebensmittel\t25,50\nAuto\t70,00\n");

  // The dialog's list is sorted by name: Gehalt before Haushalt.
  const testsupport::ProgramResult compare =
      Run({"compare", "--category", "2", "--category", "5", "--category", "2", "--from",
           "01.01.1996", "--to", "31.12.1996", "--values"});
  ASSERT_EQ(compare.exitCode, 0) << compare.err;
  EXPECT_EQ(compare.out, "Gehalt\t1500,00\nHaushalt\t-105,50\n");

  const testsupport::ProgramResult course =
      Run({"course", "--account", "0", "--from", "01.01.1996", "--to", "31.12.1996", "--values"});
  ASSERT_EQ(course.exitCode, 0) << course.err;
  EXPECT_EQ(course.out.rfind("01.01.96|Girokonto\t0,00\n", 0), 0u) << course.out;
  EXPECT_NE(course.out.find("\t1394,50\n"), std::string::npos) << course.out;
}

TEST_F(CliChartTest, WritesThePdfThroughThePrinterAndThePictureAsPng) {
  const std::filesystem::path pdf = m_dir.File("anteile.pdf");
  const std::filesystem::path png = m_dir.File("anteile.png");
  const testsupport::ProgramResult result =
      Run({"share", "--category", "2", "--expenses", "--from", "01.01.1996", "--to", "31.12.1996",
           "--pdf", pdf.string(), "--png", png.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  // The marks of a branch with sons and a father are drawn, not skipped.
  EXPECT_EQ(result.err.find("SOFT ASSERT"), std::string::npos) << result.err;
  EXPECT_EQ(paymentstest::PdfPageCount(pdf), 1);
  const std::string page = paymentstest::PdfPageText(pdf, 1);
  EXPECT_NE(page.find("Anteile im Zweig 'Haushalt' (Ausgaben, 01.01.96 - 31.12.96)"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("Gesamt: 105,50"), std::string::npos) << page;
  EXPECT_NE(page.find("Tortendiagramm"), std::string::npos) << page;
  EXPECT_NE(page.find("Seite: 1"), std::string::npos) << page;
  ASSERT_TRUE(std::filesystem::exists(png));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
}

TEST_F(CliChartTest, TheDialogsChecksAndBadCallsGiveTheirExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {{"share", "--category", "3", "--values"}, 2, "ohne Nachkommen"},
      {{"share", "--values"}, 2, "Sie müssen eine Kategorie angeben!"},
      {{"share", "--category", "2", "--income", "--from", "01.01.1996", "--to", "31.12.1996",
        "--values"},
       2,
       "zu wenig Buchungen"},
      {{"compare", "--values"}, 2, "mindestens eine Kategorie auswählen"},
      {{"compare", "--category", "2", "--from", "02.01.1996", "--to", "01.01.1996", "--values"},
       2,
       "größer gleich"},
      {{"course", "--category", "3", "--from", "01.01.1970", "--to", "01.01.1996", "--values"},
       2,
       "zu viele Zeitpunkte"},
      {{"course", "--account", "7", "--values"}, 2, "das Konto 7"},
      {{"share", "--category", "2"}, 2, "Aufruf"},
      {{"pie", "--values"}, 2, "Aufruf"},
      {{"share", "--category", "2", "--expenses", "--from", "01.01.1996", "--to", "31.12.1996",
        "--pdf", m_dir.File("fehlt/x.pdf").string()},
       3,
       "kann nicht geschrieben werden"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const testsupport::ProgramResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  }
}

TEST_F(CliChartTest, AFullDiskKeepsTheOldPictureAndPdfAndExitsWithThree) {
  for (const char* option : {"--pdf", "--png"}) {
    SCOPED_TRACE(option);
    const std::filesystem::path file = m_dir.File("anteile");
    m_dir.WriteFile("anteile", "das Bild von gestern");
    testsupport::ProgramResult result;
    {
      testsupport::ScopedFullDisk full(KASSIOPA_FULL_DISK_SHIM, "anteile", 600);
      result = Run({"share", "--category", "2", "--expenses", "--from", "01.01.1996", "--to",
                    "31.12.1996", option, file.string()});
    }
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_TRUE(testsupport::ReadWhole(file) == "das Bild von gestern");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("anteile.part")));
  }
}

}  // namespace
