// Key-range views: range cursor, date view, filtered view and the positioned cursor, on
// BUCH and on KAT.

#include "store/booking_range.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/bookings/booking_fixture.h"
#include "store/kat_record.h"
#include "store/kat_table.h"

namespace storetest {
namespace {

using store::TBookingStore;
using store::TBuchRecord;
using store::TDateView;
using store::TFilteredView;
using store::TRangeCursor;

// Every INDEX of the view from First on (or from Last on, backwards).
std::vector<std::int32_t> Forward(TRangeCursor& view) {
  std::vector<std::int32_t> out;
  TBuchRecord b;
  for (std::int32_t i = view.First(b); i != 0; i = view.Next(b)) out.push_back(i);
  return out;
}
std::vector<std::int32_t> Backward(TRangeCursor& view) {
  std::vector<std::int32_t> out;
  TBuchRecord b;
  for (std::int32_t i = view.Last(b); i != 0; i = view.Prev(b)) out.push_back(i);
  return out;
}
using Ids = std::vector<std::int32_t>;

class BookingRangeTest : public BookingTest {
protected:
  std::int32_t WithCategory(const std::string& code, base::TDate date = Day(1, 1, 1995)) {
    TBuchRecord b = TBookingStore::NewBooking();
    b.KONTO = 1;
    b.DATUM = date;
    b.BETRAG = -1;
    b.KATEGORIE = code;
    return buch->AppendWithNewKey(b);
  }
  static TBuchRecord Key(const std::string& code) {
    TBuchRecord k;
    k.KATEGORIE = code;
    return k;
  }
};

TEST_F(BookingRangeTest, ARangeOnATextKeyCoversExactlyThatKey) {
  const std::int32_t mieten = WithCategory("Mieten");
  const std::int32_t m1 = WithCategory("Miete");
  WithCategory("Miet");
  const std::int32_t m2 = WithCategory("Miete");
  WithCategory("Nebenkosten");
  (void)mieten;
  TRangeCursor& range = *buch->ByCategoryKey();
  TBuchRecord key = Key("Miete");
  ASSERT_EQ(range.SetKey(key), store::kDbOk);
  EXPECT_EQ(Forward(range), (Ids{m1, m2}));
  EXPECT_EQ(Backward(range), (Ids{m2, m1}));
  TBuchRecord b;
  EXPECT_EQ(range.First(b), m1);
  EXPECT_EQ(b.KATEGORIE, "Miete");
  EXPECT_EQ(range.Prev(b), 0);  // at the start: nothing, the place is kept
  EXPECT_EQ(range.Next(b), m2);
  EXPECT_EQ(range.Next(b), 0);
  EXPECT_EQ(range.Prev(b), m1);
}

TEST_F(BookingRangeTest, AKeyWithoutRecordsGivesAnEmptyRange) {
  WithCategory("Miete");
  WithCategory("Nebenkosten");
  TRangeCursor& range = *buch->ByCategoryKey();
  for (const char* key : {"Auto", "Strom", "Zins"}) {  // before, between, after all keys
    SCOPED_TRACE(key);
    TBuchRecord k = Key(key);
    range.SetKey(k);
    TBuchRecord b;
    EXPECT_EQ(range.First(b), 0);
    EXPECT_EQ(range.Last(b), 0);
    EXPECT_EQ(range.Next(b), 0);
    EXPECT_EQ(range.FirstNumber(), 0);
    EXPECT_EQ(range.LastNumber(), 0);
  }
}

TEST_F(BookingRangeTest, AFullLengthTextKeyStillHasItsRecords) {
  const std::string full = "0102030405060708";  // KATEGORIE holds 16 characters
  const std::int32_t a = WithCategory(full);
  const std::int32_t b = WithCategory(full);
  WithCategory("0102030405060709");
  TRangeCursor& range = *buch->ByCategoryKey();
  TBuchRecord key = Key(full);
  range.SetKey(key);
  EXPECT_EQ(Forward(range), (Ids{a, b}));
}

TEST_F(BookingRangeTest, AShortKeyAtItsLargestValueStillHasItsRecords) {
  const auto withPeriod = [&](std::int16_t period) {
    TBuchRecord b = TBookingStore::NewBooking();
    b.KONTO = 1;
    b.PERIODE = period;
    return buch->AppendWithNewKey(b);
  };
  withPeriod(32766);
  const std::int32_t top = withPeriod(32767);
  const std::int32_t twelve = withPeriod(12);
  TRangeCursor range(*buch, 1, {TBuchRecord::kPeriode});
  ASSERT_TRUE(range.IsOpen());
  TBuchRecord key;
  key.PERIODE = 32767;
  range.SetKey(key);
  EXPECT_EQ(Forward(range), (Ids{top}));
  key.PERIODE = 12;
  range.SetKey(key);
  EXPECT_EQ(Forward(range), (Ids{twelve}));
}

TEST_F(BookingRangeTest, TheDateViewShowsTheCurrentAccountsMainBookingsInsideTheBounds) {
  struct Row {
    std::int32_t account;
    base::TDate date;
    bool part;
  };
  const Row rows[] = {
      {1, Day(9, 3, 1900), false},   // 0: a day before the lower bound
      {1, Day(10, 3, 1900), false},  // 1
      {1, Day(17, 2, 3000), false},  // 2: a day after the upper bound
      {1, Day(16, 2, 3000), false},  // 3
      {1, Day(1, 1, 1995), false},   // 4
      {2, Day(1, 1, 1995), false},   // 5: another account
      {1, Day(1, 1, 1995), true},    // 6: a split part
  };
  std::vector<std::int32_t> ids;
  for (const Row& r : rows) {
    TBuchRecord b = TBookingStore::NewBooking();
    b.KONTO = r.account;
    b.DATUM = r.date;
    if (r.part) {
      b.BUCHTYPE = 2;
      b.FATHERINDEX = ids[4];
    }
    ids.push_back(buch->AppendWithNewKey(b));
  }
  buch->SetCurrentAccount(1);
  TDateView& view = *buch->DateView();
  EXPECT_EQ(Forward(view), (Ids{ids[1], ids[4], ids[3]}));
  EXPECT_EQ(Backward(view), (Ids{ids[3], ids[4], ids[1]}));
  buch->SetCurrentAccount(2);
  EXPECT_EQ(Forward(view), (Ids{ids[5]}));
  buch->SetCurrentAccount(3);
  EXPECT_EQ(Forward(view), Ids{});
}

TEST_F(BookingRangeTest, TheCurrentAccountSetBeforeAcquireHoldsForTheNewView) {
  const std::int32_t a = Add(4, Day(1, 1, 1995), 1);
  buch->Release();
  buch->SetCurrentAccount(4);
  ASSERT_TRUE(buch->Acquire());
  EXPECT_EQ(Forward(*buch->DateView()), (Ids{a}));
}

TEST_F(BookingRangeTest, AViewSeesChangesAndKeepsItsPlace) {
  buch->SetCurrentAccount(1);
  const std::int32_t a = Add(1, Day(1, 1, 1995), 1);
  const std::int32_t b = Add(1, Day(2, 1, 1995), 1);
  const std::int32_t c = Add(1, Day(3, 1, 1995), 1);
  TDateView& view = *buch->DateView();
  TBuchRecord r;
  ASSERT_EQ(view.First(r), a);
  ASSERT_EQ(view.Next(r), b);
  // A booking dated before the place: the view goes on after b all the same.
  const std::int32_t early = Add(1, Day(1, 12, 1994), 1);
  EXPECT_EQ(view.Next(r), c);
  EXPECT_EQ(view.Prev(r), b);
  // The record under the view is deleted: the next one is the one after it.
  ASSERT_TRUE(buch->DeleteBooking(b));
  EXPECT_EQ(view.Next(r), c);
  EXPECT_EQ(view.Prev(r), a);
  EXPECT_EQ(view.Prev(r), early);
  // A booking appended behind the last one is there at the next move.
  const std::int32_t late = Add(1, Day(9, 1, 1995), 1);
  EXPECT_EQ(view.Last(r), late);
}

TEST_F(BookingRangeTest, UpdatingThroughTheViewKeepsTheWalkInStep) {
  // The category deletion walks KATEGORIE and moves every booking to the father's code,
  // which sorts before the walk's place.
  const std::int32_t a = WithCategory("0101");
  const std::int32_t b = WithCategory("0101");
  const std::int32_t c = WithCategory("0101");
  WithCategory("0102");
  TRangeCursor& range = *buch->ByCategoryKey();
  TBuchRecord key = Key("0101");
  range.SetKey(key);
  std::vector<std::int32_t> moved;
  TBuchRecord r;
  for (std::int32_t i = range.First(r); i != 0; i = range.Next(r)) {
    moved.push_back(i);
    r.KATEGORIE = "01";
    ASSERT_TRUE(range.Update(r));
  }
  EXPECT_EQ(moved, (Ids{a, b, c}));
  EXPECT_EQ(Forward(range), Ids{});
  key = Key("01");
  range.SetKey(key);
  EXPECT_EQ(Forward(range), (Ids{a, b, c}));
}

TEST_F(BookingRangeTest, AViewSeesChangesMadeThroughAnotherCursor) {
  buch->SetCurrentAccount(1);
  const std::int32_t a = Add(1, Day(1, 1, 1995), 1);
  TDateView& view = *buch->DateView();
  EXPECT_EQ(Forward(view), (Ids{a}));
  // A run's own cursor appends without the table object's change counter.
  store::TDbCursor own;
  ASSERT_EQ(own.Open(session, "BUCH"), store::kDbOk);
  TBuchRecord b = TBookingStore::NewBooking();
  b.INDEX = 50;
  b.KONTO = 1;
  b.DATUM = Day(2, 1, 1995);
  ASSERT_EQ(own.Append(b), store::kDbOk);
  EXPECT_EQ(Forward(view), (Ids{a, 50}));
  own.Close();
}

TEST_F(BookingRangeTest, AFilteredViewShowsOnlyRecordsInsideTheFilter) {
  buch->SetCurrentAccount(1);
  const std::int32_t rent = Add(1, Day(1, 1, 1995), -650);
  Add(1, Day(2, 1, 1995), 2400);  // income
  const std::int32_t food = Add(1, Day(3, 1, 1995), -80);
  Add(1, Day(4, 1, 1995), -5000);  // too large
  const std::int32_t fee = Add(1, Day(5, 1, 1995), -4);
  Add(2, Day(3, 1, 1995), -80);  // another account
  TBuchRecord low;
  TBuchRecord high;
  low.BETRAG = -1000;
  high.BETRAG = 0;
  TFilteredView view(*buch->DateView(), low, high, {TBuchRecord::kBetrag});
  ASSERT_TRUE(view.IsOpen());
  EXPECT_EQ(Forward(view), (Ids{rent, food, fee}));
  EXPECT_EQ(Backward(view), (Ids{fee, food, rent}));
  // A text filter: the category codes from "A" to "M".
  TBuchRecord k = TBookingStore::NewBooking();
  k.KATEGORIE = "Lebensmittel";
  k.KONTO = 1;
  k.DATUM = Day(6, 1, 1995);
  k.BETRAG = -10;
  const std::int32_t coded = buch->AppendWithNewKey(k);
  TBuchRecord lowCode;
  TBuchRecord highCode;
  lowCode.KATEGORIE = "A";
  highCode.KATEGORIE = "M";
  TFilteredView byCode(*buch->DateView(), lowCode, highCode, {TBuchRecord::kKategorie});
  EXPECT_EQ(Forward(byCode), (Ids{coded}));
}

TEST_F(BookingRangeTest, APositionedCursorWalksTheIndexFromTheRecordFound) {
  const std::int32_t d3 = Add(1, Day(3, 1, 1995), 1);
  const std::int32_t d1 = Add(2, Day(1, 1, 1995), 1);
  const std::int32_t d2 = Add(3, Day(2, 1, 1995), 1);
  TRangeCursor byDate(*buch, 0, {TBuchRecord::kDatum});
  ASSERT_TRUE(byDate.IsOpen());
  EXPECT_EQ(Forward(byDate), (Ids{d1, d2, d3}));
  TBuchRecord probe;
  probe.DATUM = Day(2, 1, 1995);
  TBuchRecord r;
  EXPECT_EQ(byDate.Seek(probe, r), d2);
  EXPECT_EQ(r.KONTO, 3);
  EXPECT_EQ(byDate.Next(r), d3);
  probe.DATUM = Day(4, 1, 1995);
  EXPECT_EQ(byDate.Seek(probe, r), 0);
}

TEST_F(BookingRangeTest, ViewsWorkOnOtherTablesToo) {
  // The sons of a category in name order: FATHERINDEX = 1 and NAME from chr(1) to
  // chr(127), on KAT's index 2/5.
  Create(store::TTableId::kKat);
  store::TKatTable kat(session);
  ASSERT_TRUE(kat.Acquire());
  const auto son = [&](std::int32_t father, const std::string& name) {
    store::TKatRecord r;
    r.FATHERINDEX = father;
    r.NAME = name;
    return kat.AppendWithNewKey(r);
  };
  const std::int32_t wohnen = son(1, "Wohnen");
  const std::int32_t auto_ = son(1, "Auto");
  son(2, "Anderer Vater");
  son(1, "");  // no name: not a son shown
  const std::int32_t umlaut = son(1, "Ärzte");
  TRangeCursor range(kat, 2, store::TKatTable::kChildrenByName);
  ASSERT_TRUE(range.IsOpen());
  store::TKatRecord low;
  store::TKatRecord high;
  low.FATHERINDEX = high.FATHERINDEX = 1;
  low.NAME = std::string(1, '\x01');
  high.NAME = std::string(1, '\x7f');
  TDateView sons(range, low, high);
  std::vector<std::int32_t> got;
  store::TKatRecord r;
  for (std::int32_t i = sons.First(r); i != 0; i = sons.Next(r)) got.push_back(i);
  EXPECT_EQ(got, (Ids{umlaut, auto_, wohnen}));  // "Ärzte" sorts as "Arzte"
}

}  // namespace
}  // namespace storetest
