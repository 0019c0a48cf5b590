// What a table object and its cursors took from a table before a rollback: the numbers
// handed out in the rolled-back transaction are free again, and a cursor on an index the
// transaction added keeps its order although the rollback took the index away.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/db_table.h"
#include "store/index_cursor.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

class TableRollbackTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Create(TTableId::kBuch);
    ASSERT_TRUE(buch.Acquire());
  }
  void TearDown() override { buch.ReleaseAll(); }

  std::int32_t Append(std::int32_t account) {
    TBuchRecord b = TBookingStore::NewBooking();
    b.KONTO = account;
    b.DATUM = base::TDate{1, 4, 1995};
    return buch.AppendWithNewKey(b);
  }

  TDbTable buch{session, "BUCH"};
};

TEST_F(TableRollbackTest, TheKeysOfARolledBackTransactionAreHandedOutAgain) {
  ASSERT_EQ(Append(1), 1);
  ASSERT_EQ(Append(1), 2);
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  ASSERT_EQ(Append(1), 3);
  ASSERT_EQ(Append(1), 4);
  ASSERT_EQ(session.RollbackTransaction(), kDbOk);
  EXPECT_EQ(buch.NextKey(), 3);
  EXPECT_EQ(Append(1), 3);
  TBuchRecord b;
  EXPECT_TRUE(buch.ReadByKey(3, b));
  EXPECT_FALSE(buch.ReadByKey(4, b));
}

TEST_F(TableRollbackTest, ACursorOnAnIndexTheRollbackTookAwayKeepsItsOrder) {
  // Primary order 1, 2, 3; by account 2, 3, 1.
  for (const std::int32_t account : {30, 10, 20}) ASSERT_NE(Append(account), 0);
  const std::vector<int> fields = {TBuchRecord::kKonto, TBuchRecord::kDatum};
  TDbCursor cursor;
  ASSERT_EQ(session.BeginTransaction(), kDbOk);
  int id = 0;
  ASSERT_EQ(OpenCompositeCursor(session, "BUCH", fields, cursor, &id), kDbOk);
  ASSERT_EQ(session.RollbackTransaction(), kDbOk);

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

}  // namespace
}  // namespace storetest
