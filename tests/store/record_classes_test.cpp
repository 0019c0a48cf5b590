// The record classes: field tables, member conversions, empty markers as values.

#include <sqlite3.h>

#include "base/empty_values.h"
#include "store/adr_record.h"
#include "store/blz_record.h"
#include "store/buch_record.h"
#include "store/db_table.h"
#include "store/frist_record.h"
#include "store/kat_record.h"
#include "store_fixture.h"

namespace storetest {
namespace {

using namespace store;

// Reads the first column of the first row over a connection of its own, past the record classes,
// so a test sees what the file really holds. A null column gives NULL; an SQL error, or no row,
// gives an empty string.
std::string Query(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  std::string answer;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      answer = t != nullptr ? t : "NULL";
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  return answer;
}

TEST(RecordClassTest, FieldTablesMatchTheSchemas) {
  struct Case {
    TTableId table;
    std::unique_ptr<TDbRecord> record;
    int count;
  };
  Case cases[] = {{TTableId::kBuch, std::make_unique<TBuchRecord>(), 22},
                  {TTableId::kKat, std::make_unique<TKatRecord>(), 11},
                  {TTableId::kAdr, std::make_unique<TAdrRecord>(), 10},
                  {TTableId::kBlz, std::make_unique<TBlzRecord>(), 5},
                  {TTableId::kFrist, std::make_unique<TFristRecord>(), 4}};
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(TableName(c.table)));
    ASSERT_EQ(c.record->FieldCount(), c.count);
    for (int n = 1; n <= c.count; ++n) {
      TFieldDef def;
      ASSERT_EQ(c.record->FieldDef(n, &def), kDbOk);
      // Field numbers run from 1 and the schema vector from 0. That leaves 0 free as FieldNumber's
      // answer for an unknown name, with the reason in Status().
      EXPECT_EQ(def, TableFields(c.table)[static_cast<std::size_t>(n - 1)]);
      EXPECT_EQ(c.record->FieldNumber(def.name), n);
    }
    TFieldDef def;
    EXPECT_EQ(c.record->FieldDef(0, &def), kDbFieldOutOfRange);
    EXPECT_EQ(c.record->FieldDef(c.count + 1, &def), kDbFieldOutOfRange);
  }
  TBlzRecord blz;
  EXPECT_EQ(blz.FieldNumber("NAME3"), 0);
  EXPECT_EQ(blz.Status(), kDbNoSuchField);
  // Record classes compare names exactly.
  EXPECT_EQ(blz.FieldNumber("name2"), 0);
  TBuchRecord buch;
  EXPECT_EQ(buch.FieldName(21), "BUCHTEXT");
  TFieldDef def;
  ASSERT_EQ(buch.FieldDef(21, &def), kDbOk);
  EXPECT_EQ(def.length, 255);
  EXPECT_EQ(TypeLetters(def), "A255");
}

TEST(RecordClassTest, ANewRecordHoldsTheBlankReadings) {
  TBuchRecord b;
  EXPECT_EQ(b.INDEX, base::EmptyLong);
  EXPECT_EQ(b.FATHERINDEX, base::EmptyLong);
  EXPECT_EQ(b.BETRAG, base::EmptyDouble);
  EXPECT_EQ(b.PERIODE, -32768);
  EXPECT_EQ(b.AKTION, 0);
  EXPECT_EQ(b.AUSGEFUEHRT, 0);
  // A blank date reads as 1 January of year 1, which differs from base::EmptyDate, stored as
  // 0100-01-01 in the test further down.
  EXPECT_EQ(b.DATUM, (base::TDate{1, 1, 1}));
  EXPECT_EQ(b.BUCHTEXT, "");
  // INDEX still has its empty marker here, yet the field does not count as blank: in a record
  // class the marker is a value like others.
  EXPECT_FALSE(b.IsBlank(1));
}

TEST(RecordClassTest, PutAndGetConvertThroughTheMembers) {
  TKatRecord k;
  // A text too long for its field is cut and still taken over, so the status is a notice rather
  // than a refusal: 64 of 70 characters arrive.
  EXPECT_EQ(k.PutText(TKatRecord::kName, std::string(70, 'K')), kDbBufferTooSmall);
  EXPECT_EQ(k.NAME, std::string(64, 'K'));
  EXPECT_EQ(k.PutText(TKatRecord::kIndex, "17"), kDbOk);
  EXPECT_EQ(k.INDEX, 17);
  EXPECT_EQ(k.PutDouble(TKatRecord::kIndex, 2.6), kDbOk);
  EXPECT_EQ(k.INDEX, 3);
  EXPECT_EQ(k.PutShort("NUMSONS", 300), kDbOk);
  // NUMSONS keeps one byte, so 300 becomes 44.
  EXPECT_EQ(k.NUMSONS, 300 & 0xFF);
  EXPECT_EQ(k.PutDate(TKatRecord::kBudget, {1, 1, 2000}), kDbWrongKind);
  EXPECT_EQ(k.PutText(TKatRecord::kBudget, "viel"), kDbWrongKind);
  std::string text;
  k.STEUERSATZ = 7.5;
  ASSERT_EQ(k.GetText(TKatRecord::kSteuersatz, &text), kDbOk);
  EXPECT_EQ(text, "7.5");
  EXPECT_EQ(k.PutText(99, "x"), kDbFieldOutOfRange);
  TFristRecord f;
  ASSERT_EQ(f.PutText(TFristRecord::kDatum, "3.10.1900"), kDbOk);
  EXPECT_EQ(f.DATUM, (base::TDate{10, 3, 1900}));
  // Read with the month first, 31 is no month. The refused text leaves the member as it was, which
  // the next read shows.
  EXPECT_EQ(f.PutText(TFristRecord::kDatum, "31.02.1995"), kDbBadDateText);
  ASSERT_EQ(f.GetText(TFristRecord::kDatum, &text), kDbOk);
  EXPECT_EQ(text, "03/10/1900");
  // A copy is a copy of the members.
  TFristRecord g = f;
  EXPECT_EQ(g.DATUM, f.DATUM);
  g.MEMOTEXT = "anders";
  EXPECT_EQ(f.MEMOTEXT, "");
  TDbRecord generic;
  // A generic record has no fields until it is attached to a cursor, so there is nothing to copy
  // into.
  EXPECT_EQ(generic.CopyFrom(f), kDbNoBuffer);
}

class StoredRecordTest : public SessionTest {};

TEST_F(StoredRecordTest, EmptyMarkersAreStoredAsOrdinaryValues) {
  Create(TTableId::kBuch);
  {
    TDbCursor c;
    ASSERT_EQ(c.Open(session, "BUCH"), kDbOk);
    // Members left unset keep their empty markers, and the append writes those as ordinary values,
    // not as NULL.
    TBuchRecord b;
    b.INDEX = 1;
    b.KONTO = 0;
    b.DATUM = base::EmptyDate;
    b.KATNAME = "Miete";
    ASSERT_EQ(c.Append(b), kDbOk);
    // A row whose FATHERINDEX, DATUM and PERIODE are blank, as another program may write.
    TDbRecord raw;
    ASSERT_EQ(raw.AttachTo(c), kDbOk);
    // Only field 1 is set; the rest of the attached record stays blank and goes into the file as
    // NULL.
    ASSERT_EQ(raw.PutLong(1, 2), kDbOk);
    ASSERT_EQ(c.Append(raw), kDbOk);
  }
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT FATHERINDEX FROM BUCH WHERE \"INDEX\" = 1"),
            "-2147483648.0");
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT DATUM FROM BUCH WHERE \"INDEX\" = 1"), "0100-01-01");
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT PERIODE FROM BUCH WHERE \"INDEX\" = 1"), "-32768");
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT BETRAG FROM BUCH WHERE \"INDEX\" = 1"), "-1.7e+308");
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT FATHERINDEX FROM BUCH WHERE \"INDEX\" = 2"), "NULL");

  TDbCursor c;
  ASSERT_EQ(c.Open(session, "BUCH"), kDbOk);
  TBuchRecord first;
  // A freshly opened cursor stands before the first row, so the first Next reaches row 1.
  ASSERT_EQ(c.Next(), kDbOk);
  ASSERT_EQ(c.Read(first), kDbOk);
  EXPECT_EQ(first.FATHERINDEX, base::EmptyLong);
  EXPECT_EQ(first.DATUM, base::EmptyDate);
  EXPECT_EQ(first.BETRAG, base::EmptyDouble);
  EXPECT_EQ(first.PERIODE, -32768);
  EXPECT_EQ(first.KATNAME, "Miete");

  // The blank row reads as the blank readings and is written back with values.
  TBuchRecord second;
  ASSERT_EQ(c.Next(), kDbOk);
  ASSERT_EQ(c.Read(second), kDbOk);
  EXPECT_EQ(second.FATHERINDEX, base::EmptyLong);
  EXPECT_EQ(second.DATUM, (base::TDate{1, 1, 1}));
  EXPECT_EQ(second.PERIODE, -32768);
  EXPECT_EQ(second.AUSGEFUEHRT, 0);
  // Reading and writing back turns NULL into the marker: afterwards the file has -2147483648 and
  // no longer tells that the field was blank.
  ASSERT_EQ(c.Update(second), kDbOk);
  EXPECT_EQ(Query(dir.File("BUCH.DB"), "SELECT FATHERINDEX FROM BUCH WHERE \"INDEX\" = 2"),
            "-2147483648.0");

  // A blank short field of a generic record reads as -32768 and reports blank.
  TDbRecord generic;
  ASSERT_EQ(generic.AttachTo(c), kDbOk);
  ASSERT_EQ(generic.PutLong(1, 3), kDbOk);
  ASSERT_EQ(c.Append(generic), kDbOk);
  // The append left the cursor on the new row 3. Unlike the record classes, the generic record
  // reports the blank apart from the value, as -32768 alone could be a stored number.
  ASSERT_EQ(c.Read(generic), kDbOk);
  std::int16_t s = 0;
  bool blank = false;
  ASSERT_EQ(generic.GetShort(TBuchRecord::kPeriode, &s, &blank), kDbOk);
  EXPECT_EQ(s, -32768);
  EXPECT_TRUE(blank);
}

TEST_F(StoredRecordTest, ALongTextIsStoredCutAndTheWriteReports117) {
  Create(TTableId::kKat);
  TDbCursor c;
  ASSERT_EQ(c.Open(session, "KAT"), kDbOk);
  TKatRecord k;
  k.INDEX = 1;
  k.NAME = std::string(70, 'n');  // set directly, past the field's length
  // kDbBufferTooSmall means here that the row was stored with its text cut to 64 characters; the
  // cursor stands on it as after any stored row.
  EXPECT_EQ(c.Append(k), kDbBufferTooSmall);
  EXPECT_EQ(c.Status(), kDbBufferTooSmall);
  EXPECT_EQ(c.State(), TCursorState::kOnRecord);
  TKatRecord back;
  ASSERT_EQ(c.Read(back), kDbOk);
  EXPECT_EQ(back.NAME, std::string(64, 'n'));

  back.NAME = std::string(66, 'u');
  EXPECT_EQ(c.Update(back), kDbBufferTooSmall);
  ASSERT_EQ(c.Read(back), kDbOk);
  EXPECT_EQ(back.NAME, std::string(64, 'u'));
  back.NAME = "Miete";  // a text that fits writes with 0 again
  EXPECT_EQ(c.Update(back), kDbOk);
  k.INDEX = 2;
  k.NAME = std::string(65, 'i');
  // Insert stores its cut row as well, so the count is 2.
  EXPECT_EQ(c.Insert(k), kDbBufferTooSmall);
  EXPECT_EQ(c.RecordCount(), 2);
}

TEST_F(StoredRecordTest, ATableStoresACutTextAsANewRecordAndKeeps117AsItsStatus) {
  Create(TTableId::kKat);
  TDbTable kat(session, "KAT");
  ASSERT_TRUE(kat.Acquire());
  TKatRecord k;
  k.NAME = std::string(70, 'n');
  // The answer tells whether the row was stored, the status whether it was stored whole: key 1
  // comes with 117. A caller testing only the status for 0 would take this row for lost and could
  // append it twice.
  EXPECT_EQ(kat.AppendWithNewKey(k), 1);
  EXPECT_EQ(kat.Status(), kDbBufferTooSmall);
  EXPECT_EQ(LastTableStatus(), kDbBufferTooSmall);
  EXPECT_EQ(kat.NextKey(), 2);
  EXPECT_EQ(kat.ChangeCounter(), 1u);
  k.NAME = "Auto";
  EXPECT_EQ(kat.AppendWithNewKey(k), 2);
  EXPECT_EQ(kat.Status(), kDbOk);

  TKatRecord back;
  ASSERT_TRUE(kat.ReadByKey(1, back));
  EXPECT_EQ(back.NAME, std::string(64, 'n'));
  back.NAME = std::string(80, 'x');
  EXPECT_TRUE(kat.Update(back));
  EXPECT_EQ(kat.Status(), kDbBufferTooSmall);
  // Two appends and one update; a write that cut its text counts as a change like the others.
  EXPECT_EQ(kat.ChangeCounter(), 3u);
  ASSERT_TRUE(kat.ReadByKey(1, back));
  EXPECT_EQ(back.NAME, std::string(64, 'x'));
  kat.Release();
}

}  // namespace
}  // namespace storetest
