// Moving through a table, record numbers, deletes, and the searches.

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

// Each test starts on table T with IDs 10 to 50, so record number n holds ID n * 10 in primary key
// order. The searches count on these values, so a row added or changed here shifts the expected
// numbers in the tests below.
class NavigationTest : public EngineTest {
protected:
  // The base fixture has to be set up before MakeTable and Open can use its engine.
  void SetUp() override {
    EngineTest::SetUp();
    MakeTable();
    h = Open();
    // Appended out of order: the primary index sorts them.
    for (int id : {30, 10, 50, 20, 40}) {
      // ID 30, for example, gets name n30, KONTO 10 and the date 3 January 1995. The dates rise
      // with the ID, which the composite index search relies on to tell rows of equal KONTO apart.
      ASSERT_EQ(Append(h, {double(id), "n" + std::to_string(id), double(id % 20),
                           Day(1995, 1, id / 10), 0}),
                kOk);
    }
  }
  // After SetUp the handle stands on ID 40, the last record appended, and not on the first one.
  Handle h = 0;
};

TEST_F(NavigationTest, WalksInKeyOrderAndStopsAtTheEnds) {
  EXPECT_EQ(Ids(h), (std::vector<double>{10, 20, 30, 40, 50}));
  ASSERT_EQ(engine.PXRecLast(h), kOk);
  // Stepping off either end reports a status and leaves the handle where it was, so the current
  // record can still be read afterwards.
  EXPECT_EQ(engine.PXRecNext(h), kEndOfTable);
  EXPECT_EQ(CurrentId(h), 50);
  ASSERT_EQ(engine.PXRecFirst(h), kOk);
  EXPECT_EQ(engine.PXRecPrev(h), kStartOfTable);
  EXPECT_EQ(CurrentId(h), 10);
  ASSERT_EQ(engine.PXRecGoto(h, 4), kOk);
  EXPECT_EQ(CurrentId(h), 40);
  EXPECT_EQ(RecNum(h), 4);
  // With five records, 6 and 0 lie just outside the valid numbers 1 to 5. A refused jump does not
  // move the handle, which stays on 40.
  EXPECT_EQ(engine.PXRecGoto(h, 6), kInvalidRecordNumber);
  EXPECT_EQ(engine.PXRecGoto(h, 0), kInvalidRecordNumber);
  EXPECT_EQ(CurrentId(h), 40);
}

TEST_F(NavigationTest, AWriteLeavesTheHandleOnTheRecordWritten) {
  ASSERT_EQ(Append(h, {25, "neu", 0, Day(1995, 2, 1), 0}), kOk);
  EXPECT_EQ(CurrentId(h), 25);
  // 25 sorts after 10 and 20, which makes it record 3 although it was appended last.
  EXPECT_EQ(RecNum(h), 3);
  // Changing the key moves the record, and the handle with it.
  const Record r = Buffer(h);
  // The buffer must hold the current record before the update, because PXRecUpdate writes the
  // whole record and not just the changed key.
  ASSERT_EQ(engine.PXRecGet(h, r), kOk);
  ASSERT_EQ(engine.PXPutDoub(r, 1, 60), kOk);
  ASSERT_EQ(engine.PXRecUpdate(h, r), kOk);
  EXPECT_EQ(CurrentId(h), 60);
  // The record with 25 has become 60, so the order is 10, 20, 30, 40, 50, 60 and its number goes
  // from 3 to 6.
  EXPECT_EQ(RecNum(h), 6);
  // A key that another record holds is refused.
  ASSERT_EQ(engine.PXPutDoub(r, 1, 10), kOk);
  EXPECT_EQ(engine.PXRecUpdate(h, r), kKeyViolation);
  EXPECT_EQ(engine.PXRecAppend(h, r), kKeyViolation);
  // Neither refused write left a trace: 60 kept its key and no second 10 came in.
  EXPECT_EQ(Ids(h), (std::vector<double>{10, 20, 30, 40, 50, 60}));
}

TEST_F(NavigationTest, ADeleteMovesToTheNextRecordOrTheNewLast) {
  ASSERT_EQ(engine.PXRecGoto(h, 2), kOk);
  ASSERT_EQ(engine.PXRecDelete(h), kOk);
  // With 20 gone, 30 moves up into number 2, so the handle keeps its number while its record
  // changes.
  EXPECT_EQ(CurrentId(h), 30);
  EXPECT_EQ(RecNum(h), 2);
  ASSERT_EQ(engine.PXRecLast(h), kOk);
  ASSERT_EQ(engine.PXRecDelete(h), kOk);
  // The deleted 50 had no successor, so the handle falls back to the record before it.
  EXPECT_EQ(CurrentId(h), 40);
  EXPECT_EQ(Ids(h), (std::vector<double>{10, 30, 40}));
  while (engine.PXRecFirst(h) == kOk) ASSERT_EQ(engine.PXRecDelete(h), kOk);
  std::int32_t n = 0;
  // In an empty table there is no record to number or delete, yet Next and Prev still answer with
  // the ends of the table and not with kNoCurrentRecord.
  EXPECT_EQ(engine.PXRecNum(h, &n), kNoCurrentRecord);
  EXPECT_EQ(engine.PXRecDelete(h), kNoCurrentRecord);
  EXPECT_EQ(engine.PXRecNext(h), kEndOfTable);
  EXPECT_EQ(engine.PXRecPrev(h), kStartOfTable);
}

TEST_F(NavigationTest, OtherHandlesSeeEveryChange) {
  const Handle other = Open();
  ASSERT_EQ(engine.PXRecGoto(other, 3), kOk);  // 30
  // Set to the opposite of the expected answer, so that a call which leaves it alone makes the
  // test fail.
  bool changed = true;
  ASSERT_EQ(engine.PXNetTblChanged(other, &changed), kOk);
  EXPECT_FALSE(changed);
  ASSERT_EQ(Append(h, {5, "vorn", 0, Day(1995, 1, 1), 0}), kOk);
  // The other handle stays on its record, which now has another number.
  EXPECT_EQ(CurrentId(other), 30);
  // The new 5 sorts in front: 5, 10, 20, 30 makes 30 number 4 where it was 3.
  EXPECT_EQ(RecNum(other), 4);
  ASSERT_EQ(engine.PXNetTblChanged(other, &changed), kOk);
  EXPECT_TRUE(changed);
  // A handle's own write does not count as a change for that handle; h made the append and is told
  // nothing.
  ASSERT_EQ(engine.PXNetTblChanged(h, &changed), kOk);
  EXPECT_FALSE(changed);
  // The refresh acknowledges the change, so the next question answers false until something else
  // is written.
  ASSERT_EQ(engine.PXNetTblRefresh(other), kOk);
  ASSERT_EQ(engine.PXNetTblChanged(other, &changed), kOk);
  EXPECT_FALSE(changed);
  // When h deletes the record `other` stands on, `other` moves on as h does.
  ASSERT_EQ(engine.PXRecGotoSame(h, other), kOk);
  ASSERT_EQ(engine.PXRecDelete(h), kOk);
  EXPECT_EQ(CurrentId(other), 40);
  EXPECT_EQ(CurrentId(h), 40);
}

TEST_F(NavigationTest, SearchModesOnThePrimaryKey) {
  const Record probe = Buffer(h);
  ASSERT_EQ(engine.PXPutDoub(probe, 1, 30), kOk);
  ASSERT_EQ(engine.PXSrchKey(h, probe, 1, kSearchFirst), kOk);
  EXPECT_EQ(CurrentId(h), 30);
  // Mode 1 finds no second 30.
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kSearchNext), kRecordNotFound);
  EXPECT_EQ(CurrentId(h), 30);

  ASSERT_EQ(engine.PXPutDoub(probe, 1, 35), kOk);
  // An exact search that fails leaves the handle alone, while a closest search answers the same
  // kRecordNotFound after moving it. A caller has to know the mode to know where the handle
  // stands.
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kSearchFirst), kRecordNotFound);
  EXPECT_EQ(CurrentId(h), 30);
  // The closest record is the first whose key is not smaller, and the handle stands on it.
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kClosestRecord), kRecordNotFound);
  EXPECT_EQ(CurrentId(h), 40);
  ASSERT_EQ(engine.PXPutDoub(probe, 1, 1), kOk);
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kClosestRecord), kRecordNotFound);
  EXPECT_EQ(CurrentId(h), 10);
  ASSERT_EQ(engine.PXPutDoub(probe, 1, 50), kOk);
  // kClosestRecord answers kOk when the key itself is present; kRecordNotFound marks a neighbour
  // taken in its place.
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kClosestRecord), kOk);
  EXPECT_EQ(CurrentId(h), 50);
  // Past every key the search runs off the end and the handle stays.
  ASSERT_EQ(engine.PXRecFirst(h), kOk);
  ASSERT_EQ(engine.PXPutDoub(probe, 1, 51), kOk);
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, kClosestRecord), kEndOfTable);
  EXPECT_EQ(CurrentId(h), 10);
  // The third argument counts the key fields to compare and the fourth is the mode. Both are
  // checked before any search.
  EXPECT_EQ(engine.PXSrchKey(h, probe, 2, kSearchFirst), kInvalidParameter);
  EXPECT_EQ(engine.PXSrchKey(h, probe, 1, 3), kInvalidParameter);
}

TEST_F(NavigationTest, SearchOnSecondaryIndexesWithTiesInKeyOrder) {
  // KONTO = id % 20: 10 -> 10, 20 -> 0, 30 -> 10, 40 -> 0, 50 -> 10.
  ASSERT_EQ(engine.PXKeyAdd("T", {3}, 2), kOk);
  const Handle byKonto = Open("T", 3);
  // KONTO 0 holds 20 and 40, KONTO 10 holds 10, 30 and 50; inside each group the primary key
  // decides.
  EXPECT_EQ(Ids(byKonto), (std::vector<double>{20, 40, 10, 30, 50}));
  const Record probe = Buffer(byKonto);
  ASSERT_EQ(engine.PXPutDoub(probe, 3, 10), kOk);
  ASSERT_EQ(engine.PXSrchFld(byKonto, probe, 3, kSearchFirst), kOk);
  EXPECT_EQ(CurrentId(byKonto), 10);
  ASSERT_EQ(engine.PXSrchFld(byKonto, probe, 3, kSearchNext), kOk);
  EXPECT_EQ(CurrentId(byKonto), 30);
  ASSERT_EQ(engine.PXSrchFld(byKonto, probe, 3, kSearchNext), kOk);
  EXPECT_EQ(CurrentId(byKonto), 50);
  EXPECT_EQ(engine.PXSrchFld(byKonto, probe, 3, kSearchNext), kRecordNotFound);
  // Running out of matches leaves the handle on the last one, 50, which is number 5 in this order.
  EXPECT_EQ(RecNum(byKonto), 5);
  ASSERT_EQ(engine.PXPutDoub(probe, 3, 5), kOk);
  // KONTO 5 falls between 0 and 10, so the closest record is the first of the tens, number 3.
  EXPECT_EQ(engine.PXSrchFld(byKonto, probe, 3, kClosestRecord), kRecordNotFound);
  EXPECT_EQ(CurrentId(byKonto), 10);
  EXPECT_EQ(RecNum(byKonto), 3);
  EXPECT_EQ(engine.PXSrchFld(byKonto, probe, 4, kSearchFirst), kIndexNotFound);

  // Composite index KONTO, DATUM: a search on its first field alone or on both.
  int id = 0;
  // Mapping hands out an id but builds nothing, which is why opening on that id fails until
  // PXKeyAdd has made the index.
  ASSERT_EQ(engine.PXKeyMap("T", {3, 4}, &id), kOk);
  EXPECT_GE(id, 256);
  Handle composite = 0;
  EXPECT_EQ(engine.PXTblOpen("T", &composite, id, true), kIndexNotFound);
  ASSERT_EQ(engine.PXKeyAdd("T", {3, 4}, 2), kOk);
  ASSERT_EQ(engine.PXTblOpen("T", &composite, id, true), kOk);
  std::string name;
  ASSERT_EQ(engine.PXKeyQuery("T", id, &name, nullptr, nullptr), kOk);
  EXPECT_EQ(name, "3/4");
  const Record key = Buffer(composite);
  ASSERT_EQ(engine.PXPutDoub(key, 3, 10), kOk);
  ASSERT_EQ(engine.PXPutDate(key, 4, Day(1995, 1, 4)), kOk);
  // Within KONTO 10 the dates are 1, 3 and 5 January for IDs 10, 30 and 50.
  EXPECT_EQ(engine.PXSrchFld(composite, key, id, kClosestRecord), kRecordNotFound);
  EXPECT_EQ(CurrentId(composite), 50);  // DATUM 5 January is the next after the 4th
  // The extra 1 limits the comparison to KONTO, so the 4 January still in the buffer is ignored
  // and the first of the tens is found.
  ASSERT_EQ(engine.PXSrchFld(composite, key, id, kSearchFirst, 1), kOk);
  EXPECT_EQ(CurrentId(composite), 10);
  // Mapping the same fields again answers the same id; dropping an index in use fails.
  int again = 0;
  ASSERT_EQ(engine.PXKeyMap("T", {3, 4}, &again), kOk);
  EXPECT_EQ(again, id);
  EXPECT_EQ(engine.PXKeyDrop("T", id), kIndexInUse);
  // The open handle is what holds the index; once closed, the drop succeeds, and a second drop
  // finds no index.
  ASSERT_EQ(engine.PXTblClose(composite), kOk);
  ASSERT_EQ(engine.PXKeyDrop("T", id), kOk);
  EXPECT_EQ(engine.PXKeyDrop("T", id), kIndexNotFound);
}

TEST_F(NavigationTest, LocksSucceedInOneProcess) {
  ASSERT_EQ(engine.PXNetTblLock(h, 1), kOk);
  ASSERT_EQ(engine.PXNetTblUnlock(h, 1), kOk);
  ASSERT_EQ(engine.PXNetFileLock("T", 2), kOk);
  ASSERT_EQ(engine.PXNetFileUnlock("T", 2), kOk);
  TEngine::LockHandle lock = 0;
  ASSERT_EQ(engine.PXNetRecLock(h, &lock), kOk);
  bool locked = false;
  ASSERT_EQ(engine.PXNetRecLocked(h, &locked), kOk);
  EXPECT_TRUE(locked);
  ASSERT_EQ(engine.PXRecNext(h), kOk);
  // The question is about the current record. The lock stays on the record left behind, and its
  // lock handle still releases it from here.
  ASSERT_EQ(engine.PXNetRecLocked(h, &locked), kOk);
  EXPECT_FALSE(locked);
  ASSERT_EQ(engine.PXNetRecUnlock(h, lock), kOk);
  // A lock handle is good for one release.
  EXPECT_EQ(engine.PXNetRecUnlock(h, lock), kInvalidParameter);
  std::string user;
  ASSERT_EQ(engine.PXNetErrUser(&user), kOk);
  EXPECT_EQ(user, "");
}

}  // namespace
}  // namespace enginetest
