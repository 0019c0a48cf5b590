// An update writes the file only when the record's stored form changes, and an update
// that keeps the key skips the key check: a record whose fields change (several, one,
// a value becoming blank, a blank getting a value) or do not change at all reads back
// exactly as written, from memory and from the file after the table is opened afresh,
// inside a transaction as well as with save-every-change.

#include <functional>
#include <limits>

#include "engine_fixture.h"

namespace enginetest {
namespace {

using namespace engine;

class UpdateWriteTest : public EngineTest {
protected:
  void ExpectRow(const Row& got, const Row& want) {
    EXPECT_EQ(got.id, want.id);
    EXPECT_EQ(got.name, want.name);
    if (PXIsBlankDouble(want.konto)) {
      EXPECT_TRUE(PXIsBlankDouble(got.konto));
    } else {
      EXPECT_EQ(got.konto, want.konto);
    }
    EXPECT_EQ(got.datum, want.datum);
    EXPECT_EQ(got.art, want.art);
  }

  // The record with key `id` as a handle of `e` reads it.
  Row Find(TEngine& e, Handle h, double id) {
    Record r = 0;
    EXPECT_EQ(e.PXRecBufOpen(h, &r), kOk);
    EXPECT_EQ(e.PXPutDoub(r, 1, id), kOk);
    EXPECT_EQ(e.PXSrchKey(h, r, 1, kSearchFirst), kOk);
    EXPECT_EQ(e.PXRecGet(h, r), kOk);
    Row row{};
    EXPECT_EQ(e.PXGetDoub(r, 1, &row.id), kOk);
    EXPECT_EQ(e.PXGetAlpha(r, 2, &row.name), kOk);
    EXPECT_EQ(e.PXGetDoub(r, 3, &row.konto), kOk);
    EXPECT_EQ(e.PXGetDate(r, 4, &row.datum), kOk);
    EXPECT_EQ(e.PXGetShort(r, 5, &row.art), kOk);
    e.PXRecBufClose(r);
    return row;
  }
};

struct UpdateCase {
  const char* what;
  std::function<Status(TEngine&, Record)> change;
  Row after;
};

TEST_F(UpdateWriteTest, ChangedAndUnchangedFieldsReadBackExactlyAfterReopening) {
  const Row start{1, "Anfang", 10, Day(1995, 3, 1), 7};
  const std::int32_t blankDate = static_cast<std::int32_t>(0x80000000u);
  const std::int16_t blankShort = -32768;
  const UpdateCase cases[] = {
      {"nothing changes", [](TEngine&, Record) { return kOk; }, start},
      {"the same values put again",
       [&](TEngine& e, Record r) {
         Status s = e.PXPutAlpha(r, 2, start.name);
         if (s == kOk) s = e.PXPutDoub(r, 3, start.konto);
         return s;
       },
       start},
      {"one number",
       [](TEngine& e, Record r) { return e.PXPutDoub(r, 3, 11.5); },
       {1, "Anfang", 11.5, Day(1995, 3, 1), 7}},
      {"several fields",
       [](TEngine& e, Record r) {
         Status s = e.PXPutAlpha(r, 2, "Ende");
         if (s == kOk) s = e.PXPutDate(r, 4, Day(1996, 12, 31));
         if (s == kOk) s = e.PXPutShort(r, 5, 9);
         return s;
       },
       {1, "Ende", 10, Day(1996, 12, 31), 9}},
      {"values become blank",
       [](TEngine& e, Record r) {
         Status s = e.PXPutBlank(r, 2);
         if (s == kOk) s = e.PXPutBlank(r, 3);
         if (s == kOk) s = e.PXPutBlank(r, 4);
         if (s == kOk) s = e.PXPutBlank(r, 5);
         return s;
       },
       {1, "", std::numeric_limits<double>::quiet_NaN(), blankDate, blankShort}},
      {"the key changes",
       [](TEngine& e, Record r) { return e.PXPutDoub(r, 1, 5); },
       {5, "Anfang", 10, Day(1995, 3, 1), 7}},
  };
  for (const bool inTransaction : {false, true}) {
    for (const UpdateCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (inTransaction ? ", in a transaction" : ""));
      {
        TEngine first(dir.Path());
        ASSERT_EQ(first.PXWinInit("test", kShared), kOk);
        bool exists = false;
        ASSERT_EQ(first.PXTblExist("T", &exists), kOk);
        if (!exists) {
          ASSERT_EQ(first.PXTblCreate("T", 5, kNames, kTypes), kOk);
          ASSERT_EQ(first.PXKeyAdd("T", {1}, 0), kOk);
        }
        Handle h = 0;
        ASSERT_EQ(first.PXTblOpen("T", &h, 0, true), kOk);
        // The row as it starts, next to another that must stay as it is.
        while (first.PXRecFirst(h) == kOk) ASSERT_EQ(first.PXRecDelete(h), kOk);
        Record r = 0;
        ASSERT_EQ(first.PXRecBufOpen(h, &r), kOk);
        const Row other{3, "Nachbar", 3, Day(1990, 1, 1), 1};
        for (const Row& row : {start, other}) {
          ASSERT_EQ(first.PXPutDoub(r, 1, row.id), kOk);
          ASSERT_EQ(first.PXPutAlpha(r, 2, row.name), kOk);
          ASSERT_EQ(first.PXPutDoub(r, 3, row.konto), kOk);
          ASSERT_EQ(first.PXPutDate(r, 4, row.datum), kOk);
          ASSERT_EQ(first.PXPutShort(r, 5, row.art), kOk);
          ASSERT_EQ(first.PXRecAppend(h, r), kOk);
        }
        ASSERT_EQ(first.PXRecFirst(h), kOk);
        ASSERT_EQ(first.PXRecGet(h, r), kOk);
        if (inTransaction) {
          ASSERT_EQ(first.PXTransBegin(), kOk);
        }
        ASSERT_EQ(c.change(first, r), kOk);
        ASSERT_EQ(first.PXRecUpdate(h, r), kOk);
        // A second update right after, of one more field, lands too.
        ASSERT_EQ(first.PXPutShort(r, 5, 42), kOk);
        ASSERT_EQ(first.PXRecUpdate(h, r), kOk);
        if (inTransaction) {
          ASSERT_EQ(first.PXTransCommit(), kOk);
        }
        Row want = c.after;
        want.art = 42;
        ExpectRow(Find(first, h, want.id), want);
        ExpectRow(Find(first, h, other.id), other);
        first.PXRecBufClose(r);
        ASSERT_EQ(first.PXTblClose(h), kOk);
        ASSERT_EQ(first.PXExit(), kOk);

        TEngine second(dir.Path());
        ASSERT_EQ(second.PXWinInit("test", kShared), kOk);
        ASSERT_EQ(second.PXTblOpen("T", &h, 0, true), kOk);
        ExpectRow(Find(second, h, want.id), want);
        ExpectRow(Find(second, h, other.id), other);
        std::int32_t count = 0;
        ASSERT_EQ(second.PXTblNRecs(h, &count), kOk);
        EXPECT_EQ(count, 2);
      }
    }
  }
}

TEST_F(UpdateWriteTest, AnUpdateKeepingTheKeyIsNeverAKeyViolation) {
  MakeTable();
  const Handle h = Open();
  for (double id : {1.0, 2.0, 3.0}) ASSERT_EQ(Append(h, {id, "x", id, Day(1995, 1, 1), 0}), kOk);
  const Record r = Buffer(h);
  ASSERT_EQ(engine.PXRecGoto(h, 2), kOk);
  ASSERT_EQ(engine.PXRecGet(h, r), kOk);
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "neu"), kOk);
  EXPECT_EQ(engine.PXRecUpdate(h, r), kOk);
  ExpectRow(Find(engine, h, 2), {2, "neu", 2, Day(1995, 1, 1), 0});
  // Moving it onto another record's key is still refused, and changes nothing.
  ASSERT_EQ(engine.PXRecGoto(h, 2), kOk);
  ASSERT_EQ(engine.PXRecGet(h, r), kOk);
  ASSERT_EQ(engine.PXPutDoub(r, 1, 3), kOk);
  ASSERT_EQ(engine.PXPutAlpha(r, 2, "falsch"), kOk);
  EXPECT_EQ(engine.PXRecUpdate(h, r), kKeyViolation);
  ExpectRow(Find(engine, h, 2), {2, "neu", 2, Day(1995, 1, 1), 0});
  ExpectRow(Find(engine, h, 3), {3, "x", 3, Day(1995, 1, 1), 0});
}

}  // namespace
}  // namespace enginetest
