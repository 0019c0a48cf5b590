// A data-set step that rolled back leaves the session working on the reloaded tables as
// on a freshly opened data set: the next store numbers, finds and balances its bookings
// as if the failed step had never begun.

#include <gtest/gtest.h>

#include <filesystem>

#include "booking_fixture.h"
#include "ledger/booking_storing.h"

namespace ledgertest {
namespace {

using ledger::StoreBooking;

class RollbackRecoveryTest : public BookingStoreTest {
protected:
  // A folder in the place of TRANS.DAT's new file fails every save of TRANS.DAT.
  void BlockTransDat() { std::filesystem::create_directory(dir.Path() / "TRANS.DAT~new"); }
  void UnblockTransDat() { std::filesystem::remove(dir.Path() / "TRANS.DAT~new"); }
};

TEST_F(RollbackRecoveryTest, AStoreAfterAFailedStoreFindsAndBalancesItsBooking) {
  const ledger::StoreResult first = StoreBooking(*context, Simple(1, Day(1, 4, 1995), 10.0));
  ASSERT_TRUE(first.Stored) << first.Error;
  BlockTransDat();
  const ledger::StoreResult failed = StoreBooking(*context, Simple(1, Day(2, 4, 1995), 20.0));
  EXPECT_FALSE(failed.Stored);
  UnblockTransDat();
  const ledger::StoreResult next = StoreBooking(*context, Simple(1, Day(3, 4, 1995), 30.0));
  ASSERT_TRUE(next.Stored) << next.Error;
  // The number the failed store took is free again.
  EXPECT_EQ(next.Index, first.Index + 1);
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(Balance(first.Index), -10.0);
  EXPECT_EQ(Balance(next.Index), -40.0);
}

// The failed step was the first to walk the balances: it added the walk index, which the
// rollback took back out of BUCH.DB.
TEST_F(RollbackRecoveryTest, AStoreAfterAFailedFirstStoreFindsAndBalancesItsBooking) {
  BlockTransDat();
  const ledger::StoreResult failed = StoreBooking(*context, Simple(1, Day(2, 4, 1995), 20.0));
  EXPECT_FALSE(failed.Stored);
  UnblockTransDat();
  const ledger::StoreResult first = StoreBooking(*context, Simple(1, Day(1, 4, 1995), 10.0));
  ASSERT_TRUE(first.Stored) << first.Error;
  const ledger::StoreResult next = StoreBooking(*context, Simple(1, Day(3, 4, 1995), 30.0));
  ASSERT_TRUE(next.Stored) << next.Error;
  EXPECT_EQ(first.Index, 1);
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(Balance(first.Index), -10.0);
  EXPECT_EQ(Balance(next.Index), -40.0);
}

}  // namespace
}  // namespace ledgertest
