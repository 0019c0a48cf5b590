// The window on a small data set: the preview shows each line with its category and
// status, "Einlesen" stores the new ones, and a second preview of the same file shows
// only duplicates, with "Einlesen" off.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "base/stream_registry.h"
#include "ledger/bookings/context.h"
#include "statements/ui/statement_import_window.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/db_engine.h"
#include "store/kat_record.h"
#include "store/trans_coll.h"
#include "support/temp_data_dir.h"

namespace {

TEST(StatementImportWindowTest, PreviewImportAndPreviewAgain) {
  testsupport::TempDataDir dir;
  store::RegisterAgendaTypes(base::StreamRegistry());
  store::TDatabaseOptions options;
  options.directory = dir.Path();
  options.createMissingTables = true;
  store::TransColl agenda;
  options.makeBuchTable = [](store::TDbEngine& session) {
    return std::make_unique<store::TBookingStore>(session);
  };
  store::TStartupReport report;
  std::unique_ptr<store::TDatabase> db = store::TDatabase::Start(options, &report);
  ASSERT_TRUE(db);
  db->Kat().Acquire();
  for (const auto& [name, key] : {std::pair{"Kategorien", "A"}, {"Privater Haushalt", "AA"}}) {
    store::TKatRecord row;
    row.NAME = name;
    row.ALPHAINDEX = key;
    db->Kat().AppendWithNewKey(row);
  }
  db->Kat().Release();
  store::AccountCollection accounts;
  store::Account account = store::NewAccount(store::AccountKind::Current);
  account.Name = "Girokonto";
  account.BankCode = 37050198;
  account.AccountNo = 12345;
  accounts.AddAccount(account);

  statements::ui::StatementWindowSources sources{
      [&]() -> std::optional<ledger::BookingContext> {
        return ledger::MakeBookingContext(*db, agenda, &accounts, base::TDate{1, 3, 1996});
      },
      &accounts, &db->Kat()};
  statements::ui::TStatementImportWindow window(nullptr, sources, {{0, "Girokonto"}});
  window.SetFile(
      QString::fromStdString(std::string(KASSIOPA_TEST_DATA) + "/statements/camt053_001_02.xml"));
  ASSERT_TRUE(window.Preview());
  EXPECT_EQ(window.Rows(), (std::vector<std::string>{
                               "02.01.1996|2.500,00|Arbeitgeber GmbH|Privater Haushalt|ohne Regel",
                               "03.01.1996|-800,00|Vermieter Müller|Privater Haushalt|ohne Regel",
                               "05.01.1996|-45,90|Supermarkt|Privater Haushalt|ohne Regel"}));
  EXPECT_TRUE(window.CanImport());
  // The account starts at 0,00; the statement opens at 1.000,00, so the balances differ.
  EXPECT_NE(window.Summary().toStdString().find("3 neu, davon 3 ohne Regel"), std::string::npos)
      << window.Summary().toStdString();
  EXPECT_NE(window.Summary().toStdString().find("Kontostand: 1.654,10, Differenz -1.000,00"),
            std::string::npos)
      << window.Summary().toStdString();

  ASSERT_TRUE(window.Import());
  EXPECT_FALSE(window.CanImport());
  EXPECT_NE(window.Summary().toStdString().find("3 Buchungen eingelesen"), std::string::npos);

  ASSERT_TRUE(window.Preview());
  for (const std::string& row : window.Rows()) {
    EXPECT_TRUE(row.ends_with("|doppelt")) << row;
  }
  EXPECT_FALSE(window.CanImport());
}

}  // namespace
