// A data-set step that rolled back leaves the session working on the reloaded tables as
// on a freshly opened data set: the next store numbers, finds and balances its bookings
// as if the failed step had never begun.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "ledger/bookings/booking_fixture.h"
#include "ledger/bookings/storing.h"

namespace ledgertest {
namespace {

using ledger::StoreBooking;

// Whether a store came before the failed one. Without one the failed step is the first
// to walk the balances: it adds the walk index (4/17/18/5), which the rollback takes out
// of BUCH.DB again while the store's cursor stays on it.
struct Before {
  const char* name;
  bool stored;
};
void PrintTo(const Before& before, std::ostream* out) {
  *out << before.name;
}

class RollbackRecoveryTest : public BookingStoreTest,
                             public ::testing::WithParamInterface<Before> {};

TEST_P(RollbackRecoveryTest, AStoreAfterAFailedStoreNumbersFindsAndBalancesItsBooking) {
  double balance = 0.0;
  if (GetParam().stored) {
    ASSERT_TRUE(StoreBooking(*context, Simple(1, Day(1, 4, 1995), 10.0)).Stored);
    balance = -10.0;
  }
  // A folder in the place of TRANS.DAT's new file fails the step at its save.
  const std::filesystem::path blocker = dir.Path() / "TRANS.DAT~new";
  std::filesystem::create_directory(blocker);
  const ledger::StoreResult failed = StoreBooking(*context, Simple(1, Day(2, 4, 1995), 20.0));
  EXPECT_FALSE(failed.Stored);
  EXPECT_NE(failed.Error.find("TRANS.DAT"), std::string::npos) << failed.Error;
  std::filesystem::remove(blocker);

  // Dated before and after the failed one, so that both walks run over its place.
  const ledger::StoreResult later = StoreBooking(*context, Simple(1, Day(3, 4, 1995), 30.0));
  ASSERT_TRUE(later.Stored) << later.Error;
  const ledger::StoreResult earlier = StoreBooking(*context, Simple(1, Day(2, 4, 1995), 5.0));
  ASSERT_TRUE(earlier.Stored) << earlier.Error;
  // The number the failed store took is free again.
  const std::int32_t first = GetParam().stored ? 2 : 1;
  EXPECT_EQ(later.Index, first);
  EXPECT_EQ(earlier.Index, first + 1);
  EXPECT_EQ(RowCount(), first + 1);
  EXPECT_EQ(Balance(earlier.Index), balance - 5.0);
  EXPECT_EQ(Balance(later.Index), balance - 35.0);
}

INSTANTIATE_TEST_SUITE_P(Before, RollbackRecoveryTest,
                         ::testing::Values(Before{"AStoredBooking", true},
                                           Before{"NothingStored", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ledgertest
