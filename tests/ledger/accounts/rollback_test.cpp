// A new account whose step failed (its opening balance posted and walked, then rolled
// back) leaves the bookings working as on a freshly opened data set.

#include <gtest/gtest.h>

#include <filesystem>

#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/store.h"
#include "safety/user_file.h"

namespace ledgertest {
namespace {

using AccountRollbackTest = AccountDataTest;

TEST_F(AccountRollbackTest, ABookingAfterAFailedNewAccountFindsAndBalancesItself) {
  // Held the whole time, as the program's ledger holds it: its cursors live through the
  // rollback.
  ASSERT_TRUE(buch->Acquire());
  // The user file's staged copy cannot be written: the step fails after the opening
  // balance was posted and walked.
  const std::filesystem::path blocker = dir.File("KASSIOPA.GRP~new");
  std::filesystem::create_directory(blocker);
  data->saveUserRecord = [] {
    return safety::SaveUserFile(safety::UserRecord{}) == base::StreamStatus::kOk;
  };
  store::Account giro = Current("Giro", 4711, 37050198);
  giro.OpeningBalance = 500;
  ASSERT_FALSE(ledger::StoreNewAccount(*data, giro).stored);
  std::filesystem::remove(blocker);

  const ledger::AccountStoreReport report = ledger::StoreNewAccount(*data, giro);
  ASSERT_TRUE(report.stored) << report.errorText;
  // The opening balance takes the number the failed step had taken.
  const store::TBuchRecord opening = Read(1);
  EXPECT_EQ(opening.BUCHTYPE, 3);
  EXPECT_DOUBLE_EQ(opening.SOLLHABEN, 500.0);

  store::TBuchRecord b = store::TBookingStore::NewBooking();
  b.KONTO = opening.KONTO;
  b.DATUM = Day(20, 2, 1995);
  b.BETRAG = -120.0;
  const std::int32_t index = buch->AppendWithNewKey(b);
  EXPECT_EQ(index, 2);
  EXPECT_TRUE(buch->RecomputeBalances(index));
  EXPECT_DOUBLE_EQ(Read(index).SOLLHABEN, 380.0);
  buch->Release();
}

}  // namespace
}  // namespace ledgertest
