// The example accounts of the demo data directory open in the account dialog and close its
// first page again: ">>" on "Girokonto" or "Sparbuch" must not stop at "Fehlende Eingabe".

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/general_page.h"
#include "store/account_collection.h"
#include "base/stream_registry.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace ledgertest {
namespace {

TEST(DemoAccountsTest, EveryExampleAccountPassesTheFirstPageAsItIs) {
  const std::filesystem::path demo = std::filesystem::path(KASSIOPA_BINARY_DIR) / "demo-data";
  testsupport::TempDataDir dir;
  std::filesystem::copy_file(demo / "KONTO.DAT", dir.File("KONTO.DAT"));
  store::RegisterAccountTypes(base::StreamRegistry());
  store::AccountCollection accounts;
  ASSERT_TRUE(accounts.LoadAccounts());
  int examples = 0;
  for (int n = 0; n < accounts.Count(); ++n) {
    store::Account account = *accounts.At(n);
    if (account.Kind != store::AccountKind::Current && account.Kind != store::AccountKind::Savings)
      continue;
    SCOPED_TRACE(account.Name);
    ++examples;
    testsupport::ScriptedResponder responder;  // fails the test on any box
    MapPageView view;
    ledger::TAccountGeneralPage page(account, accounts);
    page.Setup(view);
    EXPECT_TRUE(page.Close(view));
  }
  EXPECT_EQ(examples, 2);
}

}  // namespace
}  // namespace ledgertest
