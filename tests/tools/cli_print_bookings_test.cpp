// kassiopa-cli print-bookings as a script runs it: a data directory with two accounts (one
// secret) and their bookings, the statement written to a PDF file.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/stream_registry.h"
#include "payments/pdf_text.h"
#include "safety/account_password.h"
#include "safety/credential_settings.h"
#include "safety/safety_types.h"
#include "safety/user_file.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/cheap_credentials.h"
#include "support/full_disk.h"
#include "support/temp_data_dir.h"
#include "tools/run_program.h"

namespace {

const std::filesystem::path kCli = KASSIOPA_CLI_PATH;

// Sets up a data set on disk before each test, then lets the program read it as a separate child
// process. Accounts, user file and bookings use the same two numbers: 0 is the open account and 1
// the secret one, so the three parts have to be changed together.
class CliPrintBookingsTest : public ::testing::Test {
protected:
  CliPrintBookingsTest() : m_credentials(testsupport::CheapCredentialSettings()) {}

  // A failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so no test runs on a
  // half-built data set. The stream types are registered first, before the accounts and the user
  // file are saved.
  void SetUp() override {
    safety::RegisterSafetyTypes(base::StreamRegistry());
    store::AccountCollection accounts;
    accounts.AddAccount(store::NewAccount(store::AccountKind::Current));
    store::Account secret = store::NewAccount(store::AccountKind::Secret);
    // Set before AddAccount and SaveAccounts, so the saved record carries the password that
    // ThePasswordFileOpensTheSecretAccount later supplies from a file.
    ASSERT_TRUE(safety::SetAccountPassword(secret, "geheim"));
    accounts.AddAccount(secret);
    ASSERT_TRUE(accounts.SaveAccounts());

    safety::UserRecord user;
    user.OwnerName = "Erika Mustermann";
    user.AccountCount = 2;
    user.AccountList[0] = {"Girokonto", 0, 1, false};
    // The name "Schatulle" is given only here, not to the account itself; the first test looks for
    // it in the program's message. AccountCount has to match the number of filled entries.
    user.AccountList[1] = {"Schatulle", 1, 2, true};
    ASSERT_EQ(safety::SaveUserFile(user), base::StreamStatus::kOk);

    store::TDatabaseOptions options;
    options.createMissingTables = true;
    options.makeBuchTable = [](store::TDbEngine& session) -> std::unique_ptr<store::TDbTable> {
      return std::make_unique<store::TBookingStore>(session);
    };
    // A local, so the database is closed when SetUp returns and the child process finds the data
    // set free, unless a test starts it again itself.
    std::unique_ptr<store::TDatabase> database = store::TDatabase::Start(options, nullptr);
    ASSERT_NE(database, nullptr);
    // The reference cast works because makeBuchTable above builds a TBookingStore; with another
    // table type it would throw std::bad_cast.
    auto& buch = dynamic_cast<store::TBookingStore&>(database->Buch());
    ASSERT_TRUE(buch.Acquire());
    // The categories tell the accounts apart in the printed text: "Erbschaft" belongs to the
    // secret account alone. Account 0 ends at 1500 - 80 = 1420.
    const struct {
      std::int32_t account;
      std::uint8_t day;
      double amount;
      const char* category;
    } bookings[] = {{0, 3, 1500.0, "Gehalt"}, {1, 4, 250.0, "Erbschaft"}, {0, 9, -80.0, "Miete"}};
    for (const auto& b : bookings) {
      store::TBuchRecord r = store::TBookingStore::NewBooking();
      r.KONTO = b.account;
      // Day, month, year: the three bookings fall in March 1996, so a March range takes them in
      // and an April range finds none.
      r.DATUM = {b.day, 3, 1996};
      r.BETRAG = b.amount;
      r.KATNAME = b.category;
      r.AUSGEFUEHRT = 1;
      const std::int32_t index = buch.AppendWithNewKey(r);
      // An index of 0 counts as a failed append; any other goes straight to RecomputeBalances,
      // once per booking.
      ASSERT_NE(index, 0);
      ASSERT_TRUE(buch.RecomputeBalances(index));
    }
    buch.Release();
  }

  testsupport::ProgramResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), "print-bookings");
    return testsupport::RunProgram(kCli, args, m_dir.Path());
  }

  // Has to stay the first member: m_pdf's initializer calls m_dir.File, and members are built in
  // the order of their declaration.
  testsupport::TempDataDir m_dir;
  safety::ScopedCredentials m_credentials;
  std::filesystem::path m_pdf = m_dir.File("maerz.pdf");
};

// Leaving the secret account out is no error: the exit code stays 0 and a message on standard
// error names the account.
TEST_F(CliPrintBookingsTest, PrintsTheStatementAndLeavesASecretAccountOutWithoutItsPassword) {
  const testsupport::ProgramResult result =
      Run({"--from", "01.03.1996", "--to", "31.03.1996", "--pdf", m_pdf.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.err.find("Schatulle wird ohne --password-file nicht gedruckt"),
            std::string::npos)
      << result.err;
  const std::string page = paymentstest::PdfPageText(m_pdf, 1);
  EXPECT_NE(page.find("Kontoauszug vom:"), std::string::npos) << page;
  EXPECT_NE(page.find("Gehalt"), std::string::npos) << page;
  // 1500 - 80 in German notation. Had the secret account's 250 been counted in, the sum would be
  // 1.670,00.
  EXPECT_NE(page.find("1.420,00"), std::string::npos) << page;
  EXPECT_EQ(page.find("Erbschaft"), std::string::npos) << page;
}

TEST_F(CliPrintBookingsTest, PrintsWhileTheProgramHoldsTheDataSet) {
  // The program has the data directory (and its lock); a reader still gets its statement.
  store::TDatabaseOptions options;
  // Default options are enough because SetUp has already created the tables. The pointer lives to
  // the end of the test, so the child runs while this process has the database open.
  std::unique_ptr<store::TDatabase> program = store::TDatabase::Start(options, nullptr);
  ASSERT_NE(program, nullptr);
  const testsupport::ProgramResult result =
      Run({"--from", "01.03.1996", "--to", "31.03.1996", "--pdf", m_pdf.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(paymentstest::PdfPageText(m_pdf, 1).find("Gehalt"), std::string::npos);
}

TEST_F(CliPrintBookingsTest, ThePasswordFileOpensTheSecretAccount) {
  // The line break is not part of the password "geheim" set in SetUp, so this also checks that the
  // program drops it.
  m_dir.WriteFile("pw.txt", "geheim\n");
  const testsupport::ProgramResult result =
      Run({"--account", "1", "--from", "01.03.1996", "--to", "31.03.1996", "--password-file",
           m_dir.File("pw.txt").string(), "--pdf", m_pdf.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string page = paymentstest::PdfPageText(m_pdf, 1);
  EXPECT_NE(page.find("Erbschaft"), std::string::npos) << page;
  EXPECT_EQ(page.find("Gehalt"), std::string::npos) << page;

  m_dir.WriteFile("pw.txt", "falsch\n");
  // Without this the statement from the first run would still be there and the last check would
  // fail.
  std::filesystem::remove(m_pdf);
  const testsupport::ProgramResult wrong =
      Run({"--account", "1", "--from", "01.03.1996", "--to", "31.03.1996", "--password-file",
           m_dir.File("pw.txt").string(), "--pdf", m_pdf.string()});
  // A wrong password counts like a missing one: the program succeeds, says that nothing was
  // printed and creates no PDF.
  EXPECT_EQ(wrong.exitCode, 0);
  EXPECT_NE(wrong.err.find("nichts gedruckt"), std::string::npos) << wrong.err;
  EXPECT_FALSE(std::filesystem::exists(m_pdf));
}

TEST_F(CliPrintBookingsTest, BadCallsAndUnwritableFilesGiveTheirExitCodes) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
  };
  const std::string pdf = m_pdf.string();
  const Case cases[] = {
      {{"--from", "32.03.1996", "--pdf", pdf}, 2},
      {{"--account", "x", "--pdf", pdf}, 2},
      {{"--from", "01.03.1996"}, 2},
      {{"--pdf"}, 2},
      {{"--farbe", "rot", "--pdf", pdf}, 2},
      {{"--from", "01.04.1996", "--to", "30.04.1996", "--pdf", pdf}, 0},
      {{"--account", "9", "--from", "01.03.1996", "--pdf", pdf}, 2},
      {{"--from", "01.03.1996", "--to", "31.03.1996", "--pdf",
        m_dir.File("fehlt/auszug.pdf").string()},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const testsupport::ProgramResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_FALSE(result.err.empty());
    // German only: no warning of Qt's own beside the message.
    EXPECT_EQ(result.err.find("QPainter"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(m_pdf));
  }
}

// A full disk in the middle of the PDF: exit 3, and the statement printed before stays as it
// was, with no ".part" file left beside it.
TEST_F(CliPrintBookingsTest, AFullDiskKeepsTheOldFileAndExitsWithThree) {
  m_dir.WriteFile("maerz.pdf", "der Auszug von gestern");
  for (const long long bytes : {0LL, 700LL, 3000LL}) {
    SCOPED_TRACE(bytes);
    testsupport::ProgramResult result;
    {
      testsupport::ScopedFullDisk full(KASSIOPA_FULL_DISK_SHIM, "maerz.pdf", bytes);
      result = Run({"--from", "01.03.1996", "--to", "31.03.1996", "--pdf", m_pdf.string()});
    }
    EXPECT_EQ(result.exitCode, 3) << result.err;
    EXPECT_NE(result.err.find("maerz.pdf kann nicht geschrieben werden"), std::string::npos)
        << result.err;
    EXPECT_TRUE(testsupport::ReadWhole(m_pdf) == "der Auszug von gestern");
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("maerz.pdf.part")));
  }
}

}  // namespace
