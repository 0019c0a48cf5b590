// What a table object and its cursors took from a table before a rollback (asked for, or
// a commit that failed on a full disk): the numbers handed out in the rolled-back
// transaction are free again, and a cursor on an index the transaction added keeps its
// order although the rollback took the index away.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "fault_vfs.h"

#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/db_table.h"
#include "store/index_cursor.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

// How the transaction ends without its changes.
struct Ending {
  const char* name;
  bool diskFull;  // false: RollbackTransaction
};
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.name;
}

class TableRollbackTest : public SessionTest, public ::testing::WithParamInterface<Ending> {
protected:
  // Before the fixture opens the session: its files go through the fault VFS.
  static void SetUpTestSuite() { FaultVfs::Install(); }

  void SetUp() override {
    SessionTest::SetUp();
    Create(TTableId::kBuch);
    ASSERT_TRUE(buch.Acquire());
  }
  void TearDown() override {
    FaultVfs::SetHook({});
    buch.ReleaseAll();
  }

  // Ends the open transaction without its changes, as the test's parameter says.
  void EndWithoutChanges() {
    if (!GetParam().diskFull) {
      ASSERT_EQ(session.RollbackTransaction(), kDbOk);
      return;
    }
    FaultVfs::SetHook([](FaultVfs::Op op, const char*) {
      return op == FaultVfs::Op::kWrite ? SQLITE_FULL : SQLITE_OK;
    });
    EXPECT_NE(session.CommitTransaction(), kDbOk);
    FaultVfs::SetHook({});
    ASSERT_FALSE(session.InTransaction());
  }

  std::int32_t Append(std::int32_t account) {
    TBuchRecord b = TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = base::TDate{1, 4, 1995};
    return buch.AppendWithNewKey(b);
  }

  TDbTable buch{session, "BUCH"};
};

TEST_P(TableRollbackTest, TheKeysOfARolledBackTransactionAreHandedOutAgain) {
  ASSERT_EQ(Append(1), 1);
  ASSERT_EQ(Append(1), 2);
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  ASSERT_EQ(Append(1), 3);
  ASSERT_EQ(Append(1), 4);
  EndWithoutChanges();
  EXPECT_EQ(buch.NextKey(), 3);
  EXPECT_EQ(Append(1), 3);
  TBuchRecord b;
  EXPECT_TRUE(buch.ReadByKey(3, b));
  EXPECT_FALSE(buch.ReadByKey(4, b));
}

TEST_P(TableRollbackTest, ACursorOnAnIndexTheRollbackTookAwayKeepsItsOrder) {
  // Primary order 1, 2, 3; by account 2, 3, 1.
  for (const std::int32_t account : {30, 10, 20}) ASSERT_NE(Append(account), 0);
  const std::vector<int> fields = {TBuchRecord::kKonto, TBuchRecord::kDatum};
  TDbCursor cursor;
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  int id = 0;
  ASSERT_EQ(OpenCompositeCursor(session, "BUCH", fields, cursor, &id), kDbOk);
  EndWithoutChanges();

  std::vector<std::int32_t> order;
  TBuchRecord row;
  cursor.GotoBegin();
  while (cursor.Next() == kDbOk && cursor.Read(row) == kDbOk) order.push_back(row.INDEX);
  EXPECT_EQ(order, (std::vector<std::int32_t>{2, 3, 1}));
  // Put back in the table, as a fresh open would have added it.
  std::vector<int> stored;
  EXPECT_EQ(session.IndexInfo("BUCH", id, nullptr, &stored), kDbOk);
  EXPECT_EQ(stored, fields);
  // A search goes by the index too.
  TBuchRecord probe = TBookingStore::NewBooking();
  probe.KONTO = 20;
  ASSERT_EQ(cursor.Search(probe, 0, 1), kDbOk);
  ASSERT_EQ(cursor.Read(row), kDbOk);
  EXPECT_EQ(row.INDEX, 3);
}

INSTANTIATE_TEST_SUITE_P(Endings, TableRollbackTest,
                         ::testing::Values(Ending{"Rollback", false},
                                           Ending{"DiskFullAtCommit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace storetest
