// The cursor's position states, its navigation table, writes, searches and clones.

#include "store/db_cursor.h"

#include <cstring>

#include "base/empty_values.h"
#include "store/adr_record.h"
#include "store/db_record.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

// The fixture fills ADR with five records whose IDX equals their record number, 1 to 5, so a test
// can tell the key from the position once records are deleted or inserted. The cursor is a member
// of the derived class and is therefore destroyed before the session in the base.
class CursorTest : public SessionTest {
protected:
  void SetUp() override {
    SessionTest::SetUp();
    Create(TTableId::kAdr);
    ASSERT_EQ(cursor.Open(session, "ADR"), kDbOk);
    for (int i = 1; i <= 5; ++i) Add(i, "Empfänger " + std::to_string(i));
    // Each append leaves the cursor on the new record. Without this step the tests would begin on
    // record 5 instead of before the first.
    cursor.GotoBegin();
  }
  void Add(int idx, const std::string& name) {
    TAdrRecord r;
    r.IDX = idx;
    r.BEZEICHNER = name;
    r.BLZ = 37050198;
    ASSERT_EQ(cursor.Append(r), kDbOk);
  }
  // Reads through the cursor each time, so it shows where the cursor really stands. The result -1
  // means no record could be read and cannot be confused with the keys used here.
  std::int32_t Current() {
    TAdrRecord r;
    if (cursor.Read(r) != kDbOk) return -1;
    return r.IDX;
  }
  TDbCursor cursor;
};

TEST_F(CursorTest, AFreshCursorStandsBeforeTheFirstRecord) {
  TDbCursor fresh;
  ASSERT_EQ(fresh.Open(session, "ADR"), kDbOk);
  EXPECT_EQ(fresh.State(), TCursorState::kBeforeFirst);
  TAdrRecord r;
  EXPECT_EQ(fresh.Read(r), kDbNotOnRecord);
  EXPECT_EQ(fresh.Update(r), kDbNotOnRecord);
  EXPECT_EQ(fresh.Delete(), kDbNotOnRecord);
  // RecordNumber and LockRecord return 0 when the cursor is on no record, and IsRecordLocked
  // returns false. The reason is found in Status, which has to be asked before the next call.
  EXPECT_EQ(fresh.RecordNumber(), 0);
  EXPECT_EQ(fresh.Status(), kDbNotOnRecord);
  EXPECT_EQ(fresh.LockRecord(), 0);
  EXPECT_EQ(fresh.Status(), kDbNotOnRecord);
  EXPECT_FALSE(fresh.IsRecordLocked());
  EXPECT_EQ(fresh.Status(), kDbNotOnRecord);
  EXPECT_EQ(fresh.Prev(), kDbStartOfTable);
  EXPECT_EQ(fresh.State(), TCursorState::kBeforeFirst);
  // A second Open is refused and leaves the first one intact, as the record count shows.
  EXPECT_EQ(fresh.Open(session, "ADR"), kDbCursorOpen);
  EXPECT_EQ(fresh.RecordCount(), 5);
}

TEST_F(CursorTest, NavigationFollowsTheStateTable) {
  ASSERT_EQ(cursor.Next(), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  EXPECT_EQ(Current(), 1);
  ASSERT_EQ(cursor.GotoEnd(), kDbOk);
  // Next from behind the end does not move, and Prev from there lands on the last record, 5, not
  // on 4.
  EXPECT_EQ(cursor.Next(), kDbEndOfTable);
  EXPECT_EQ(cursor.State(), TCursorState::kBehindLast);
  ASSERT_EQ(cursor.Prev(), kDbOk);
  EXPECT_EQ(Current(), 5);
  EXPECT_EQ(cursor.Next(), kDbEndOfTable);  // the engine's answer at the last record
  // The same status as above, but a different state: stepping off the last record fails and the
  // cursor stays on it. A loop must therefore stop on the status, not wait for kBehindLast.
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  ASSERT_EQ(cursor.GotoRecord(3), kDbOk);
  EXPECT_EQ(cursor.RecordNumber(), 3);
  // There are five records, so 9 is out of range. The failed jump keeps both the state and record
  // 3.
  EXPECT_EQ(cursor.GotoRecord(9), engine::kInvalidRecordNumber);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  EXPECT_EQ(cursor.RecordNumber(), 3);
  ASSERT_EQ(cursor.GotoBegin(), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kBeforeFirst);
}

TEST_F(CursorTest, DeletingTheLastRecordLeavesTheCursorBehindTheEnd) {
  ASSERT_EQ(cursor.GotoRecord(5), kDbOk);
  ASSERT_EQ(cursor.Delete(), kDbOk);
  // No record follows the deleted one, so the state is kBehindLast and not kInGap.
  EXPECT_EQ(cursor.State(), TCursorState::kBehindLast);
  EXPECT_EQ(cursor.Next(), kDbEndOfTable);
  ASSERT_EQ(cursor.Prev(), kDbOk);
  EXPECT_EQ(Current(), 4);
}

TEST_F(CursorTest, DeletingAnotherRecordLeavesAGapThatNextClosesWithoutMoving) {
  ASSERT_EQ(cursor.GotoRecord(2), kDbOk);
  ASSERT_EQ(cursor.Delete(), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kInGap);
  // Read needs an lvalue, which dereferencing the temporary pointer supplies. The record lives
  // until the end of the statement.
  EXPECT_EQ(cursor.Read(*std::make_unique<TAdrRecord>()), kDbNotOnRecord);
  ASSERT_EQ(cursor.Next(), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  // The keys are now 1, 3, 4, 5. Key 3 has moved up to number 2, the place of the deleted record,
  // so a Next that really moved would skip it and land on 4.
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(cursor.RecordNumber(), 2);
  // From a gap, Prev goes to the record before the deleted one.
  ASSERT_EQ(cursor.Delete(), kDbOk);
  ASSERT_EQ(cursor.Prev(), kDbOk);
  // After the second delete the keys are 1, 4, 5 with the gap at number 2, so Prev goes to number
  // 1.
  EXPECT_EQ(Current(), 1);
}

TEST_F(CursorTest, GenericRecordsReachEveryFieldByNumberOrName) {
  TDbRecord r;
  // The missing target is reported first, although the record is not attached to a cursor yet
  // either.
  EXPECT_EQ(r.GetText(2, static_cast<std::string*>(nullptr)), kDbNoBuffer);
  EXPECT_EQ(r.Detach(), kDbRecordNotAttached);
  ASSERT_EQ(r.AttachTo(cursor), kDbOk);
  EXPECT_EQ(r.AttachTo(cursor), kDbRecordAttached);
  EXPECT_EQ(r.FieldCount(), 10);
  EXPECT_EQ(r.FieldName(6), "NAME");
  EXPECT_EQ(r.FieldNumber("bezeichner"), 2);
  // Field numbers start at 1, which leaves 0 free for an unknown name. Names are matched without
  // regard to case.
  EXPECT_EQ(r.FieldNumber("NAME3"), 0);
  EXPECT_EQ(r.Status(), kDbNoSuchField);
  TFieldDef def;
  EXPECT_EQ(r.FieldDef(11, &def), kDbFieldOutOfRange);
  ASSERT_EQ(r.FieldDef(2, &def), kDbOk);
  EXPECT_EQ(def.type, kFieldAlpha);
  EXPECT_EQ(def.length, 64);

  ASSERT_EQ(cursor.GotoRecord(4), kDbOk);
  ASSERT_EQ(cursor.Read(r), kDbOk);
  std::string text;
  bool blank = true;
  ASSERT_EQ(r.GetText("BEZEICHNER", &text, &blank), kDbOk);
  EXPECT_EQ(text, "Empfänger 4");
  EXPECT_FALSE(blank);
  // A number read as text and as a short; a blank text field reads as blank.
  ASSERT_EQ(r.GetText(4, &text), kDbOk);
  EXPECT_EQ(text, "37050198");
  std::int16_t s = 0;
  // 37050198 does not fit into 16 bits. The caller gets kDbWrongKind instead of a cut-off number.
  EXPECT_EQ(r.GetShort(4, &s), kDbWrongKind);
  ASSERT_EQ(r.GetText(9, &text, &blank), kDbOk);
  EXPECT_TRUE(blank);
  EXPECT_TRUE(r.IsBlank(9));
  // The record class wrote its blank reading of KONTONR as an ordinary value.
  double d = 0;
  ASSERT_EQ(r.GetDouble(5, &d, &blank), kDbOk);
  // Add never sets KONTONR, so the field holds base::EmptyDouble. The blank flag alone does not
  // reveal such an empty field; the value has to be compared too.
  EXPECT_FALSE(blank);
  EXPECT_EQ(d, base::EmptyDouble);
  base::TDate date{};
  EXPECT_EQ(r.GetDate(4, &date), kDbWrongKind);
  EXPECT_EQ(r.PutText("ORT", "Köln"), kDbOk);
  // The whole text must be a number; the leading 12 is not taken.
  EXPECT_EQ(r.PutText(5, "12x"), kDbWrongKind);
  EXPECT_EQ(r.PutText(5, "4711"), kDbOk);
  // The puts changed the record's buffer only. Update stores them, and the typed record then reads
  // them back from the table.
  ASSERT_EQ(cursor.Update(r), kDbOk);
  TAdrRecord back;
  ASSERT_EQ(cursor.Read(back), kDbOk);
  EXPECT_EQ(back.ORT, "Köln");
  EXPECT_EQ(back.KONTONR, 4711);
}

TEST_F(CursorTest, ReadingIntoASmallBufferAnswers117) {
  TDbRecord r;
  ASSERT_EQ(r.AttachTo(cursor), kDbOk);
  ASSERT_EQ(cursor.GotoRecord(1), kDbOk);
  ASSERT_EQ(cursor.Read(r), kDbOk);
  char small[64];
  // The buffer is measured against the field length, not the text: 64 characters plus the closing
  // zero need 65 bytes, even though "Empfänger 1" would fit into 64.
  EXPECT_EQ(r.GetText(2, small, sizeof small), kDbBufferTooSmall);
  char fits[65];
  ASSERT_EQ(r.GetText(2, fits, sizeof fits), kDbOk);
  EXPECT_STREQ(fits, "Empfänger 1");
  // A put longer than the field is cut, stored, and reported.
  EXPECT_EQ(r.PutText(2, std::string(70, 'x')), kDbBufferTooSmall);
  std::string text;
  ASSERT_EQ(r.GetText(2, &text), kDbOk);
  EXPECT_EQ(text, std::string(64, 'x'));
}

TEST_F(CursorTest, SearchFollowsItsModeRules) {
  TAdrRecord key;
  key.IDX = 3;
  // With 1 as the last argument IDX alone has to match: the key's BEZEICHNER was never set, and
  // record 3 is found all the same.
  ASSERT_EQ(cursor.Search(key, 0, 1), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  EXPECT_EQ(Current(), 3);
  // Mode 1 before the first record searches as mode 0.
  cursor.GotoBegin();
  ASSERT_EQ(cursor.Search(key, 1, 1), kDbOk);
  EXPECT_EQ(Current(), 3);
  // A failing search leaves the state as it was.
  key.IDX = 33;
  cursor.GotoBegin();
  EXPECT_EQ(cursor.Search(key, 0, 1), kDbRecordNotFound);
  EXPECT_EQ(cursor.State(), TCursorState::kBeforeFirst);
  // Closest record: 89 and on the record.
  key.IDX = 0;
  // No record has key 0, so the cursor goes to the next larger key, 1. The status still says not
  // found, so a caller of mode 2 must look at the state to learn whether it has a record.
  EXPECT_EQ(cursor.Search(key, 2, 1), kDbRecordNotFound);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  EXPECT_EQ(Current(), 1);
  // Behind the last record the cursor first goes to the last one.
  cursor.GotoEnd();
  key.IDX = 5;
  // Mode 1 searches after the current record. From behind the end that means after record 5, so
  // key 5 itself is missed and the old state is restored, while mode 0 below searches the whole
  // table and finds it.
  EXPECT_EQ(cursor.Search(key, 1, 1), kDbRecordNotFound);
  EXPECT_EQ(cursor.State(), TCursorState::kBehindLast);
  ASSERT_EQ(cursor.Search(key, 0, 1), kDbOk);
  EXPECT_EQ(Current(), 5);
  // The second form: onto the record another cursor stands on.
  TDbCursor other;
  ASSERT_EQ(other.Open(session, "ADR"), kDbOk);
  EXPECT_EQ(other.Search(cursor), kDbOk);
  EXPECT_EQ(other.RecordNumber(), 5);
}

TEST_F(CursorTest, ClonesKeepThePositionOrTheState) {
  ASSERT_EQ(cursor.GotoRecord(4), kDbOk);
  auto kept = cursor.Clone(true);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->State(), TCursorState::kOnRecord);
  EXPECT_EQ(kept->RecordNumber(), 4);
  ASSERT_EQ(cursor.Delete(), kDbOk);
  // The source stands in the gap left by record 4, and the clone takes over that state. Its Next
  // therefore closes the gap on key 5, just as the source's would.
  auto gap = cursor.Clone(false);
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(gap->State(), TCursorState::kInGap);
  ASSERT_EQ(gap->Next(), kDbOk);
  TAdrRecord r;
  ASSERT_EQ(gap->Read(r), kDbOk);
  EXPECT_EQ(r.IDX, 5);
  cursor.GotoEnd();
  // Even when asked to keep the position, a clone of a cursor that is on no record takes over its
  // state.
  auto behind = cursor.Clone(true);
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(behind->State(), TCursorState::kBehindLast);
}

TEST_F(CursorTest, InsertAndAppendLeaveTheCursorOnTheRecord) {
  TAdrRecord r;
  r.IDX = 9;
  cursor.GotoBegin();
  ASSERT_EQ(cursor.Insert(r), kDbOk);
  EXPECT_EQ(cursor.State(), TCursorState::kOnRecord);
  // The key decides the place, not the cursor: 9 goes behind 1 to 5 as number 6 although the
  // cursor stood before the first record. Likewise key 0 becomes number 1 below, inserted from the
  // end.
  EXPECT_EQ(cursor.RecordNumber(), 6);
  r.IDX = 9;
  EXPECT_EQ(cursor.Append(r), engine::kKeyViolation);
  cursor.GotoEnd();
  r.IDX = 0;
  ASSERT_EQ(cursor.Insert(r), kDbOk);
  EXPECT_EQ(cursor.RecordNumber(), 1);
  // Raw forms.
  std::vector<std::uint8_t> raw(cursor.RecordSize());
  ASSERT_EQ(cursor.ReadRaw(raw.data(), raw.size()), kDbOk);
  const double idx = 42;
  // IDX is the first field and is stored as an eight-byte double, although the record class
  // handles it as an integer. Changing these bytes gives the copied record a new key, without
  // which the append would be a key violation.
  std::memcpy(raw.data(), &idx, sizeof idx);
  ASSERT_EQ(cursor.AppendRaw(raw.data(), raw.size()), kDbOk);
  EXPECT_EQ(Current(), 42);
}

TEST_F(CursorTest, SessionAndCursorStatuses) {
  TDbEngine closed(&engine);
  TDbCursor c;
  EXPECT_EQ(c.Open(closed, "ADR"), kDbSessionNotOpen);
  // The result false can mean a missing table or a closed session; Status tells which.
  EXPECT_FALSE(closed.TableExists("ADR"));
  EXPECT_EQ(closed.Status(), kDbSessionNotOpen);
  EXPECT_EQ(closed.DeleteTable("ADR"), kDbSessionNotOpen);
  EXPECT_EQ(c.Next(), kDbCursorNotOpen);
  EXPECT_EQ(c.Close(), kDbCursorNotOpen);
  EXPECT_EQ(session.Open(), kDbSessionOpen);
  EXPECT_EQ(c.Open(session, "NIX"), engine::kTableNotFound);
  EXPECT_EQ(c.Open(session, "ADR", 7), engine::kIndexNotFound);
  // A failed Open leaves the cursor closed, so it can be opened again later.
  EXPECT_FALSE(c.IsOpen());
  // Closing the session closes its cursors and detaches their records.
  TDbRecord r;
  ASSERT_EQ(r.AttachTo(cursor), kDbOk);
  ASSERT_EQ(session.Close(), kDbOk);
  EXPECT_FALSE(cursor.IsOpen());
  EXPECT_FALSE(r.IsAttached());
  EXPECT_EQ(session.Close(), kDbSessionNotOpen);
}

TEST_F(CursorTest, LocksAndTheChangeTest) {
  TDbCursor other;
  ASSERT_EQ(other.Open(session, "ADR"), kDbOk);
  EXPECT_FALSE(other.TableChanged());
  // The row is added through the fixture's cursor, so the other cursor learns of it as a foreign
  // change. It keeps reporting the change until Refresh.
  Add(6, "neu");
  EXPECT_TRUE(other.TableChanged());
  ASSERT_EQ(other.Refresh(), kDbOk);
  EXPECT_FALSE(other.TableChanged());
  // The lock needs a record under the cursor; before the first one LockRecord would return 0.
  ASSERT_EQ(other.Next(), kDbOk);
  const auto lock = other.LockRecord();
  EXPECT_NE(lock, 0);
  EXPECT_TRUE(other.IsRecordLocked());
  EXPECT_EQ(other.UnlockRecord(lock), kDbOk);
  EXPECT_EQ(other.LockTable(1), kDbOk);
  EXPECT_EQ(other.UnlockTable(1), kDbOk);
  EXPECT_EQ(session.LockFile("ADR", 1), kDbOk);
  EXPECT_EQ(session.LastLockUser(), "");
}

}  // namespace
}  // namespace storetest
