#include "store/acquired.h"

#include <gtest/gtest.h>

#include "store/db_table.h"
#include "store/store_fixture.h"

namespace storetest {
namespace {

// KAT with extras that cannot be opened while `failing` is set, as a table whose index
// is damaged.
class FlakyTable : public store::TDbTable {
public:
  explicit FlakyTable(store::TDbEngine& session) : TDbTable(session, "KAT") {}
  bool failing = false;

protected:
  bool OpenExtras() override { return !failing; }
};

class AcquiredTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Create(store::TTableId::kKat);
  }
};

TEST_F(AcquiredTest, HoldsTheTableForItsScopeAndNestsInAnOuterHold) {
  FlakyTable table(session);
  {
    const store::TAcquired outer(table);
    EXPECT_TRUE(outer.Held());
    {
      const store::TAcquired inner(table);
      EXPECT_EQ(table.OpenCount(), 2);
    }
    EXPECT_EQ(table.OpenCount(), 1);
  }
  EXPECT_FALSE(table.IsOpen());
}

// A hold that was never got gives nothing back: the table someone acquired after the
// failure stays open when the failed guard ends.
TEST_F(AcquiredTest, AFailedAcquireDoesNotEndAnotherHolder) {
  FlakyTable table(session);
  table.failing = true;
  {
    const store::TAcquired failed(table);
    EXPECT_FALSE(failed.Held());
    EXPECT_FALSE(table.IsOpen());
    table.failing = false;
    ASSERT_TRUE(table.Acquire());
  }
  EXPECT_EQ(table.OpenCount(), 1);
  table.Release();
}

}  // namespace
}  // namespace storetest
