// The program's table objects: acquire counting, new keys, key access, and the
// indexes KAT and BLZ open.

#include "store/db_table.h"

#include <limits>
#include <string>
#include <vector>

#include "store/blz_table.h"
#include "store/buch_record.h"
#include "store/kat_table.h"
#include "store/runtime_error.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

class TableObjectTest : public SessionTest {};

// Acquire counts up and Release counts down, so two acquires need two releases. The cursor exists
// only between the first acquire and the release that brings the count to zero; before and after,
// Cursor() is null, so a caller must not keep the pointer past its own Release.
TEST_F(TableObjectTest, AcquireCountsAndTheLastReleaseCloses) {
  Create(TTableId::kBuch);
  TDbTable buch(session, "BUCH");
  EXPECT_FALSE(buch.IsOpen());
  EXPECT_EQ(buch.Cursor(), nullptr);
  ASSERT_TRUE(buch.Acquire());
  ASSERT_TRUE(buch.Acquire());
  buch.Release();
  EXPECT_TRUE(buch.IsOpen());
  ASSERT_NE(buch.Cursor(), nullptr);
  EXPECT_TRUE(buch.Cursor()->IsOpen());
  buch.Release();
  EXPECT_FALSE(buch.IsOpen());
  EXPECT_EQ(buch.Cursor(), nullptr);
  buch.Release();  // one too many does nothing
  EXPECT_EQ(buch.OpenCount(), 0);
}

TEST_F(TableObjectTest, NewKeysFollowTheHighestKey) {
  Create(TTableId::kBuch);
  TDbTable buch(session, "BUCH");
  ASSERT_TRUE(buch.Acquire());
  EXPECT_EQ(buch.NextKey(), 1);
  TBuchRecord b;
  b.KONTO = 2;
  b.DATUM = {1, 1, 1995};
  EXPECT_EQ(buch.AppendWithNewKey(b), 1);
  EXPECT_EQ(buch.AppendWithNewKey(b), 2);
  EXPECT_EQ(buch.AppendWithNewKey(b), 3);
  // An append or a delete that succeeds adds one: three appends give 3, the delete below makes it
  // 4.
  EXPECT_EQ(buch.ChangeCounter(), 3u);
  ASSERT_TRUE(buch.DeleteByKey(3));
  EXPECT_EQ(buch.ChangeCounter(), 4u);
  // Numbers are not given again within a run...
  EXPECT_EQ(buch.AppendWithNewKey(b), 4);
  buch.Release();
  // ... but the highest is, when the table is acquired anew after its delete.
  ASSERT_TRUE(buch.Acquire());
  // Rows 1, 2 and 4 are stored at this point. With 4 deleted the highest is 2, so the next acquire
  // continues with 3.
  ASSERT_TRUE(buch.DeleteByKey(4));
  buch.Release();
  ASSERT_TRUE(buch.Acquire());
  EXPECT_EQ(buch.NextKey(), 3);
  // A failed append leaves both counters.
  b.DATUM = {0, 0, 0};
  // Day, month and year 0 make the append fail, and its answer 0 stands for no key. The number 3
  // is not used up, and the counter is compared with the value taken here.
  const std::uint32_t changes = buch.ChangeCounter();
  EXPECT_EQ(buch.AppendWithNewKey(b), 0);
  EXPECT_EQ(buch.Status(), engine::kInvalidDate);
  EXPECT_EQ(LastTableStatus(), engine::kInvalidDate);
  EXPECT_EQ(buch.NextKey(), 3);
  EXPECT_EQ(buch.ChangeCounter(), changes);
}

// Stores a row whose key is `key` as it stands, as a damaged or foreign table may hold it.
void AppendRawKey(TDbTable& table, double key) {
  // A generic record takes its fields from the cursor it is attached to. Writing through the
  // cursor goes past AppendWithNewKey, which hands out whole numbers and could not store 2.5 or
  // infinity.
  TDbRecord raw;
  ASSERT_EQ(raw.AttachTo(*table.Cursor()), kDbOk);
  ASSERT_EQ(raw.PutDouble(1, key), kDbOk);
  ASSERT_EQ(raw.PutDate(5, {1, 1, 1995}), kDbOk);
  ASSERT_EQ(table.Cursor()->Append(raw), kDbOk);
  raw.Detach();
}

TEST_F(TableObjectTest, AnExhaustedOrUnusableHighestKeyGivesTheNextFreeKeyBelowIt) {
  struct Case {
    const char* name;
    std::vector<double> keys;  // besides bookings 1 and 2
    std::vector<std::int32_t> newKeys;
  };
  // With 1, 2 and 2147483647 stored nothing is free above the highest key, so numbering goes on
  // after the next usable one, 2, and gives 3, 4, 5. A 3.5 pushes that start to 4. With 2147483645
  // and 2147483646.5 stored below the limit, 2147483646 fits between them and goes first, then the
  // numbering drops to 3.
  const Case cases[] = {
      {"highest key at the limit", {2147483647.0}, {3, 4, 5}},
      {"highest key beyond the limit", {1e300}, {3, 4}},
      {"infinite highest key", {std::numeric_limits<double>::infinity()}, {3, 4}},
      {"non-integral keys above", {2.5, 2147483647.0}, {3, 4}},
      {"new keys stay above the usable ones", {3.5, 2147483647.0}, {4, 5, 6}},
      {"a gap of one key is used, then the next one below",
       {2147483645.0, 2147483646.5, 2147483647.0},
       {2147483646, 3, 4}},
      {"the limit itself is still free", {2147483646.0}, {2147483647, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Create(TTableId::kBuch);
    {
      TDbTable buch(session, "BUCH");
      ASSERT_TRUE(buch.Acquire());
      TBuchRecord b;
      b.DATUM = {1, 1, 1995};
      ASSERT_EQ(buch.AppendWithNewKey(b), 1);
      ASSERT_EQ(buch.AppendWithNewKey(b), 2);
      for (double key : c.keys) AppendRawKey(buch, key);
      // Acquiring anew makes the numbering start from the keys now in the table, including those
      // AppendRawKey put there.
      buch.Release();

      ASSERT_TRUE(buch.Acquire());
      for (std::int32_t expected : c.newKeys) {
        // The text carries the expected key, so reading at the cursor shows whether it stands on
        // this very row and not on a neighbour.
        b.BUCHTEXT = std::to_string(expected);
        EXPECT_EQ(buch.AppendWithNewKey(b), expected);
        // The cursor stands on the record just stored, as after any append.
        TBuchRecord stored;
        ASSERT_EQ(buch.Cursor()->Read(stored), kDbOk);
        EXPECT_EQ(stored.BUCHTEXT, b.BUCHTEXT);
      }
      TBuchRecord r;
      EXPECT_TRUE(buch.ReadByKey(1, r));
      EXPECT_TRUE(buch.ReadByKey(2, r));
      buch.Release();
    }
    ASSERT_EQ(session.DeleteTable("BUCH"), kDbOk);
  }
}

TEST_F(TableObjectTest, KeyAccessReadsUpdatesAndDeletes) {
  Create(TTableId::kBuch);
  TDbTable buch(session, "BUCH");
  EXPECT_FALSE(buch.ReadByKey(1, *std::make_unique<TBuchRecord>()));
  EXPECT_EQ(buch.Status(), kDbCursorNotOpen);
  ASSERT_TRUE(buch.Acquire());
  TBuchRecord b;
  b.DATUM = {1, 2, 1995};
  b.BUCHTEXT = "erste";
  ASSERT_EQ(buch.AppendWithNewKey(b), 1);
  b.BUCHTEXT = "zweite";
  ASSERT_EQ(buch.AppendWithNewKey(b), 2);
  TBuchRecord r;
  ASSERT_TRUE(buch.ReadByKey(1, r));
  EXPECT_EQ(r.BUCHTEXT, "erste");
  EXPECT_EQ(r.INDEX, 1);
  r.BETRAG = -12.5;
  ASSERT_TRUE(buch.Update(r));
  TBuchRecord again;
  ASSERT_TRUE(buch.ReadByKey(1, again));
  EXPECT_EQ(again.BETRAG, -12.5);
  EXPECT_FALSE(buch.ReadByKey(7, again));
  EXPECT_EQ(buch.Status(), kDbRecordNotFound);
  EXPECT_FALSE(buch.DeleteByKey(7));
  // Update finds the row by the INDEX inside the record; no row has 7, so it answers false.
  r.INDEX = 7;
  EXPECT_FALSE(buch.Update(r));
  ASSERT_TRUE(buch.DeleteByKey(2));
  EXPECT_FALSE(buch.ReadByKey(2, again));
}

TEST_F(TableObjectTest, AMissingTableStopsWithARunTimeError) {
  ScopedRuntimeErrorTrap trap;
  TDbTable adr(session, "ADR");
  try {
    adr.Acquire();
    FAIL() << "no run-time error";
  } catch (const RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), kRuntimeTableUnusable);
    EXPECT_NE(e.Cause().find("DB-Error 120"), std::string::npos) << e.Cause();
  }
  EXPECT_FALSE(adr.IsOpen());
}

TEST_F(TableObjectTest, KatOpensItsIndexesAndDropsTheCompositeOneAtTheLastRelease) {
  Create(TTableId::kKat);
  TKatTable kat(session);
  ASSERT_TRUE(kat.Acquire());
  ASSERT_NE(kat.FatherCursor(), nullptr);
  ASSERT_NE(kat.ChildrenByNameCursor(), nullptr);
  std::string name;
  std::vector<int> fields;
  // The composite index is named after its field numbers, 2 and 5 joined by a slash, while the
  // single-field index below is found by its field's name and has the field number 2 as its id.
  ASSERT_EQ(session.IndexInfo("KAT", kat.ChildrenByNameIndex(), &name, &fields), kDbOk);
  EXPECT_EQ(name, "2/5");
  EXPECT_EQ(fields, (std::vector<int>{2, 5}));
  int id = 0;
  ASSERT_EQ(session.IndexInfo("KAT", "FATHERINDEX", &id, &fields), kDbOk);
  EXPECT_EQ(id, 2);

  // The children of category 1 in name order.
  const char* names[] = {"Zinsen", "Auto", "Miete", "Ärzte"};
  for (const char* n : names) {
    TKatRecord k;
    k.FATHERINDEX = 1;
    k.NAME = n;
    ASSERT_NE(kat.AppendWithNewKey(k), 0);
  }
  TKatRecord other;
  other.FATHERINDEX = 2;
  other.NAME = "Bank";
  ASSERT_NE(kat.AppendWithNewKey(other), 0);
  TDbCursor& byName = *kat.ChildrenByNameCursor();
  TKatRecord key;
  key.FATHERINDEX = 1;
  // The key holds no NAME, so the search goes by FATHERINDEX alone and lands on the first child in
  // name order.
  ASSERT_EQ(byName.Search(key, 0, 1), kDbOk);
  std::vector<std::string> order;
  TKatRecord r;
  do {
    ASSERT_EQ(byName.Read(r), kDbOk);
    // The index runs on into the next category: Bank with father 2 follows Zinsen, so the loop has
    // to stop by itself.
    if (r.FATHERINDEX != 1) break;
    order.push_back(r.NAME);
  } while (byName.Next() == kDbOk);
  // Ärzte comes first because the index sorts Ä with A; by plain code value it would follow
  // Zinsen.
  EXPECT_EQ(order, (std::vector<std::string>{"Ärzte", "Auto", "Miete", "Zinsen"}));

  kat.Release();
  EXPECT_EQ(session.IndexInfo("KAT", "2/5", &id, &fields), engine::kIndexNotFound);
  // The single-field index stays.
  EXPECT_EQ(session.IndexInfo("KAT", "FATHERINDEX", &id, &fields), kDbOk);
}

TEST_F(TableObjectTest, BlzAnswersFalseWhenAnIndexCannotBeOpened) {
  Create(TTableId::kBlz);
  {
    TBlzTable blz(session);
    ASSERT_TRUE(blz.Acquire());
    ASSERT_NE(blz.CodeCursor(), nullptr);
    ASSERT_NE(blz.NameCursor(), nullptr);
    EXPECT_EQ(blz.NameCursor()->IndexId(), 5);
  }
  // A BLZ table whose NAME2 is a memo field cannot be indexed on it.
  ASSERT_EQ(session.DeleteTable("BLZ"), kDbOk);
  std::vector<TFieldDef> fields = TableFields(TTableId::kBlz);
  fields[4].type = kFieldBlob;
  fields[4].subtype = kSubtypeMemo;
  fields[4].length = 10;
  ASSERT_EQ(session.CreateTable("BLZ", fields), kDbOk);
  ASSERT_EQ(session.AddKeys("BLZ", {1}, kIndexPrimary), kDbOk);
  TBlzTable blz(session);
  // An index that cannot be opened gives false and no run-time error, and what was opened before
  // it must be closed again, so the cursors are null afterwards.
  EXPECT_FALSE(blz.Acquire());
  EXPECT_FALSE(blz.IsOpen());
  EXPECT_EQ(blz.Cursor(), nullptr);
  EXPECT_EQ(blz.CodeCursor(), nullptr);
  EXPECT_EQ(session.DeleteTable("BLZ"), kDbOk);  // nothing holds the table open
}

}  // namespace
}  // namespace storetest
