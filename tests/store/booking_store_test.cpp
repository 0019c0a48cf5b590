// The booking store: start values, numbering, the balance rule and walk, and deleting
// bookings with their parts and counter bookings.

#include "store/booking_store.h"

#include <gtest/gtest.h>

#include <string>

#include "base/empty_values.h"
#include "ledger/bookings/booking_fixture.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"

namespace storetest {
namespace {

using base::EmptyDouble;
using base::EmptyLong;
using store::TBookingStore;
using store::TBuchRecord;

TEST(NewBookingTest, StartsWithTheStartValues) {
  const TBuchRecord b = TBookingStore::NewBooking();
  EXPECT_EQ(b.INDEX, 0);
  EXPECT_EQ(b.KONTO, -1);
  EXPECT_EQ(b.DATUM, base::EmptyDate);
  EXPECT_EQ(b.ENDE, base::EmptyDate);
  for (const std::int32_t v : {b.KATRECID, b.EMPFAENGER, b.FATHERINDEX, b.GEGENUEBER}) {
    EXPECT_EQ(v, EmptyLong);
  }
  EXPECT_EQ(b.BETRAG, EmptyDouble);
  EXPECT_EQ(b.SOLLHABEN, EmptyDouble);
  for (const std::string* t : {&b.KATNAME, &b.EMPFNAME, &b.KATEGORIE, &b.BUCHTEXT}) {
    EXPECT_TRUE(t->empty());
  }
  EXPECT_EQ(b.PERIODE, 0);  // not the blank short -32768
  for (const std::uint8_t v :
       {b.BETRAGTYPE, b.AKTION, b.BUCHTYPE, b.EMPFTYPE, b.AUSGEFUEHRT, b.STEUER, b.TERMIN}) {
    EXPECT_EQ(v, 0);
  }
}

TEST(NewBookingTest, CopyBookingCopiesEveryField) {
  TBuchRecord a = TBookingStore::NewBooking();
  a.INDEX = 7;
  a.KONTO = 3;
  a.BUCHTEXT = "Miete Januar";
  a.BETRAG = -650.5;
  a.PERIODE = 1;
  a.GEGENUEBER = 9;
  const TBuchRecord c = TBookingStore::CopyBooking(a);
  EXPECT_EQ(c.INDEX, 7);
  EXPECT_EQ(c.KONTO, 3);
  EXPECT_EQ(c.BUCHTEXT, "Miete Januar");
  EXPECT_EQ(c.BETRAG, -650.5);
  EXPECT_EQ(c.PERIODE, 1);
  EXPECT_EQ(c.GEGENUEBER, 9);
  EXPECT_EQ(c.FATHERINDEX, EmptyLong);
}

struct RuleCase {
  const char* name;
  bool executed;
  std::uint8_t kind;
  double amount, balance;               // stored before
  double after, newAmount, newBalance;  // running balance after it, stored after
};

TEST(BalanceRuleTest, AppliesPerKind) {
  const RuleCase cases[] = {
      {"plain adds", true, 0, -40, EmptyDouble, 60, -40, 60},
      {"split main adds", true, 1, 25, 1, 125, 25, 125},
      {"gift adds", true, 4, -5, EmptyDouble, 95, -5, 95},
      {"correction sets its balance", true, 3, 0, 1000, 1000, 900, 1000},
      {"new correction takes BETRAG as its balance", true, 3, 250, EmptyDouble, 250, 150, 250},
      {"part keeps no balance", true, 2, 30, 77, 100, 30, EmptyDouble},
      {"not executed keeps no balance", false, 0, 30, 77, 100, 30, EmptyDouble},
      {"unknown kind keeps no balance", true, 9, 30, EmptyDouble, 100, 30, EmptyDouble},
      {"no amount moves nothing", true, 0, EmptyDouble, EmptyDouble, 100, EmptyDouble, 100},
  };
  for (const RuleCase& c : cases) {
    SCOPED_TRACE(c.name);
    double amount = c.amount;
    double balance = c.balance;
    EXPECT_EQ(store::ApplyBalanceRule(100.0, c.executed, c.kind, amount, balance), c.after);
    EXPECT_EQ(amount, c.newAmount);
    EXPECT_EQ(balance, c.newBalance);
  }
}

class BookingStoreTest : public BookingTest {};

TEST_F(BookingStoreTest, NumbersStartAtOneAndAreNotGivenAgainWhileAcquired) {
  const std::int32_t first = Add(1, Day(2, 1, 1995), 10);
  EXPECT_EQ(first, 1);
  const std::int32_t second = Add(1, Day(3, 1, 1995), 10);
  EXPECT_EQ(second, 2);
  ASSERT_TRUE(buch->DeleteBooking(second));
  EXPECT_EQ(Add(1, Day(4, 1, 1995), 10), 3);
}

TEST_F(BookingStoreTest, RecomputeMarksExecutedAndRemovesTheBookingDueEvent) {
  store::TransColl agenda;
  buch->SetAgenda(&agenda);
  const std::int32_t pending = Add(1, Day(5, 3, 1995), -80, 0, false);
  const std::int32_t other = Add(1, Day(6, 3, 1995), -20, 0, false);
  agenda.AddItem(Day(5, 3, 1995), store::TransKind::BookingDue, pending);
  agenda.AddItem(Day(5, 3, 1995), store::TransKind::RepetitionDue, pending);
  agenda.AddItem(Day(6, 3, 1995), store::TransKind::BookingDue, other);

  ASSERT_TRUE(buch->RecomputeBalances(pending));
  EXPECT_EQ(Read(pending).AUSGEFUEHRT, 1);
  EXPECT_EQ(Balance(pending), -80);
  ASSERT_EQ(agenda.Count(), 2);
  for (int i = 0; i < agenda.Count(); ++i) {
    const store::TransItem& item = *agenda.ItemAt(i);
    EXPECT_FALSE(item.Kind == store::TransKind::BookingDue && item.Ref == pending);
  }
}

TEST_F(BookingStoreTest, ANotExecutedBookingKeepsTheEmptyBalanceAndMovesNothing) {
  const std::int32_t a = Add(1, Day(1, 2, 1995), 100);
  const std::int32_t pending = Add(1, Day(2, 2, 1995), 50, 0, false);
  const std::int32_t b = Add(1, Day(3, 2, 1995), 10);
  Plant(a, 200, 100);  // the amount changes, the walk runs from a
  ASSERT_TRUE(buch->RecomputeBalances(a));
  EXPECT_EQ(Balance(a), 200);
  EXPECT_EQ(Balance(pending), EmptyDouble);
  EXPECT_EQ(Balance(b), 210);
  // Once executed it counts at its date.
  ASSERT_TRUE(buch->RecomputeBalances(pending));
  EXPECT_EQ(Balance(pending), 250);
  EXPECT_EQ(Balance(b), 260);
}

TEST_F(BookingStoreTest, ChangingTheThirdOfFiveRecomputesThirdToFifth) {
  const std::int32_t b[5] = {Add(1, Day(1, 4, 1995), 100), Add(1, Day(2, 4, 1995), 10),
                             Add(1, Day(3, 4, 1995), 20), Add(1, Day(4, 4, 1995), 30),
                             Add(1, Day(5, 4, 1995), 40)};
  EXPECT_EQ(Balances({b[0], b[1], b[2], b[3], b[4]}),
            (std::vector<double>{100, 110, 130, 160, 200}));
  Plant(b[2], 50, 130);
  ASSERT_TRUE(buch->RecomputeBalances(b[2]));
  EXPECT_EQ(Balances({b[0], b[1], b[2], b[3], b[4]}),
            (std::vector<double>{100, 110, 160, 190, 230}));
}

TEST_F(BookingStoreTest, TheWalkStopsAfterABookingThatComesOutUnchanged) {
  const std::int32_t b[5] = {Add(1, Day(1, 4, 1995), 100), Add(1, Day(2, 4, 1995), 10),
                             Add(1, Day(3, 4, 1995), 20), Add(1, Day(4, 4, 1995), 30),
                             Add(1, Day(5, 4, 1995), 40)};
  Plant(b[2], 50, 130);
  Plant(b[3], 30, 190);  // already what it comes out as
  Plant(b[4], 40, 999);  // stale: proves the walk did not reach it
  ASSERT_TRUE(buch->RecomputeBalances(b[2]));
  EXPECT_EQ(Balances({b[2], b[3], b[4]}), (std::vector<double>{160, 190, 999}));
}

TEST_F(BookingStoreTest, TheWalkGoesPastTheChangedBookingEvenWhenItComesOutUnchanged) {
  // A booking stored with its balance already right still moves those after it.
  const std::int32_t a = Add(1, Day(1, 4, 1995), 100);
  const std::int32_t later = Add(1, Day(9, 4, 1995), 5);
  TBuchRecord early = TBookingStore::NewBooking();
  early.KONTO = 1;
  early.DATUM = Day(5, 4, 1995);
  early.BETRAG = 20;
  early.SOLLHABEN = 120;
  early.AUSGEFUEHRT = 1;
  const std::int32_t inserted = buch->AppendWithNewKey(early);
  ASSERT_TRUE(buch->RecomputeBalances(inserted));
  EXPECT_EQ(Balances({a, inserted, later}), (std::vector<double>{100, 120, 125}));
}

TEST_F(BookingStoreTest, TheWalkStaysInTheAccountAndSkipsParts) {
  const std::int32_t a1 = Add(1, Day(1, 5, 1995), 100);
  const std::int32_t main = Add(1, Day(2, 5, 1995), -60, 1);
  const std::int32_t part = AddPart(main, -60);
  const std::int32_t a2 = Add(1, Day(3, 5, 1995), 7);
  const std::int32_t other = Add(2, Day(1, 1, 1990), 500);
  Plant(other, 500, 12345);  // another account's stale value stays untouched
  Plant(a1, 300, 100);
  ASSERT_TRUE(buch->RecomputeBalances(a1));
  EXPECT_EQ(Balances({a1, main, a2}), (std::vector<double>{300, 240, 247}));
  EXPECT_EQ(Balance(part), EmptyDouble);
  EXPECT_EQ(Balance(other), 12345);
}

TEST_F(BookingStoreTest, EqualDatesFollowTheirNumbers) {
  const std::int32_t a = Add(1, Day(1, 6, 1995), 1);
  const std::int32_t b = Add(1, Day(1, 6, 1995), 2);
  const std::int32_t c = Add(1, Day(1, 6, 1995), 4);
  Plant(b, 20, 3);
  ASSERT_TRUE(buch->RecomputeBalances(b));
  EXPECT_EQ(Balances({a, b, c}), (std::vector<double>{1, 21, 25}));
}

TEST_F(BookingStoreTest, ACorrectionSetsTheBalanceAndLaterBalancesCountFromIt) {
  const std::int32_t a = Add(1, Day(1, 7, 1995), 500);
  const std::int32_t b = Add(1, Day(2, 7, 1995), 250);
  const std::int32_t later = Add(1, Day(20, 7, 1995), 100);
  TBuchRecord k = TBookingStore::NewBooking();
  k.KONTO = 1;
  k.DATUM = Day(10, 7, 1995);
  k.BUCHTYPE = 3;
  k.BETRAGTYPE = 3;
  k.KATNAME = "Korrekturbuchung";
  k.SOLLHABEN = 1000;
  const std::int32_t correction = buch->AppendWithNewKey(k);
  ASSERT_TRUE(buch->RecomputeBalances(correction));
  EXPECT_EQ(Balance(b), 750);
  EXPECT_EQ(Amount(correction), 250);
  EXPECT_EQ(Balance(correction), 1000);
  EXPECT_EQ(Balance(later), 1100);

  // A change before the correction ends at it: the balances after it stay.
  Plant(a, 400, 500);
  ASSERT_TRUE(buch->RecomputeBalances(a));
  EXPECT_EQ(Balance(b), 650);
  EXPECT_EQ(Amount(correction), 350);
  EXPECT_EQ(Balance(correction), 1000);
  EXPECT_EQ(Balance(later), 1100);
}

TEST_F(BookingStoreTest, ACorrectionFromTheDialogHoldsItsBalanceInBetrag) {
  Add(1, Day(1, 7, 1995), 300);
  TBuchRecord k = TBookingStore::NewBooking();
  k.KONTO = 1;
  k.DATUM = Day(3, 7, 1995);
  k.BUCHTYPE = 3;
  k.BETRAG = 1000;  // "Kontostand" as the dialog stores it
  const std::int32_t correction = buch->AppendWithNewKey(k);
  ASSERT_TRUE(buch->RecomputeBalances(correction));
  EXPECT_EQ(Balance(correction), 1000);
  EXPECT_EQ(Amount(correction), 700);
}

TEST_F(BookingStoreTest, ABookingWithBlankKeyFieldsTakesItsPlaceInTheWalk) {
  const std::int32_t a = Add(1, Day(1, 8, 1995), 40);
  // Written field by field, FATHERINDEX left blank, as an older table may hold it.
  store::TDbRecord raw;
  ASSERT_EQ(raw.AttachTo(*buch->Cursor()), store::kDbOk);
  raw.PutDouble(TBuchRecord::kIndex, buch->NextKey());
  raw.PutDouble(TBuchRecord::kKonto, 1);
  raw.PutDate(TBuchRecord::kDatum, Day(2, 8, 1995));
  raw.PutDouble(TBuchRecord::kBetrag, 2);
  raw.PutShort(TBuchRecord::kAusgefuehrt, 1);
  raw.PutShort(TBuchRecord::kBuchtype, 0);
  ASSERT_EQ(buch->Cursor()->Append(raw), store::kDbOk);
  const std::int32_t b = buch->NextKey();
  raw.Detach();
  ASSERT_TRUE(buch->RecomputeBalances(b));
  EXPECT_EQ(Read(b).FATHERINDEX, EmptyLong);
  EXPECT_EQ(Balance(b), 42);
  EXPECT_EQ(Balance(a), 40);
}

TEST_F(BookingStoreTest, ARecomputationJoinsAnOpenTransaction) {
  const std::int32_t a = Add(1, Day(1, 9, 1995), 10);
  const std::int32_t b = Add(1, Day(2, 9, 1995), 10);
  {
    store::TTransactionBracket outer(session);
    Plant(a, 90, 10);
    ASSERT_TRUE(buch->RecomputeBalances(a));
    EXPECT_TRUE(session.InTransaction());  // the walk did not commit the outer bracket
    EXPECT_EQ(Balance(b), 100);
  }  // not committed: everything goes back
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Amount(a), 10);
  EXPECT_EQ(Balance(b), 20);
  // On its own it commits.
  Plant(a, 90, 10);
  ASSERT_TRUE(buch->RecomputeBalances(a));
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Balance(b), 100);
}

// ---- DeleteBooking ----

TEST_F(BookingStoreTest, DeletingAMainBookingDeletesItsParts) {
  const std::int32_t start = Add(1, Day(1, 10, 1995), 1000);
  const std::int32_t main = Add(1, Day(2, 10, 1995), -100, 1);
  const std::int32_t p1 = AddPart(main, -30);
  const std::int32_t p2 = AddPart(main, -70);
  const std::int32_t unrelated = AddPart(start, -1);  // parts of another main booking stay
  const std::int32_t later = Add(1, Day(3, 10, 1995), 5);
  EXPECT_EQ(Balance(later), 905);
  ASSERT_TRUE(buch->DeleteBooking(main));
  EXPECT_FALSE(Exists(main));
  EXPECT_FALSE(Exists(p1));
  EXPECT_FALSE(Exists(p2));
  EXPECT_TRUE(Exists(unrelated));
  EXPECT_EQ(Balance(later), 1005);
}

TEST_F(BookingStoreTest, DeletingOneSideOfATransferDeletesTheOtherAndRecomputesBoth) {
  const std::int32_t a1 = Add(1, Day(1, 11, 1995), 1000);
  const std::int32_t a2 = Add(2, Day(1, 11, 1995), 200);
  const std::int32_t paying = Add(1, Day(5, 11, 1995), -50);
  const std::int32_t receiving = Add(2, Day(5, 11, 1995), 50);
  for (const auto& [side, counter] : {std::pair{paying, receiving}, std::pair{receiving, paying}}) {
    TBuchRecord r = Read(side);
    r.GEGENUEBER = counter;
    r.BETRAGTYPE = 2;
    ASSERT_TRUE(buch->Update(r));
  }
  const std::int32_t l1 = Add(1, Day(9, 11, 1995), 10);
  const std::int32_t l2 = Add(2, Day(9, 11, 1995), 5);
  EXPECT_EQ(Balance(l1), 960);
  EXPECT_EQ(Balance(l2), 255);

  ASSERT_TRUE(buch->DeleteBooking(receiving));
  EXPECT_FALSE(Exists(receiving));
  EXPECT_FALSE(Exists(paying));
  EXPECT_EQ(Balance(a1), 1000);
  EXPECT_EQ(Balance(a2), 200);
  EXPECT_EQ(Balance(l1), 1010);
  EXPECT_EQ(Balance(l2), 205);
}

TEST_F(BookingStoreTest, ATransferWhoseCounterBookingIsGoneStillDeletes) {
  const std::int32_t a = Add(1, Day(1, 11, 1995), 100);
  const std::int32_t side = Add(1, Day(2, 11, 1995), -40);
  TBuchRecord r = Read(side);
  r.GEGENUEBER = 777;
  ASSERT_TRUE(buch->Update(r));
  const std::int32_t later = Add(1, Day(3, 11, 1995), 1);
  ASSERT_TRUE(buch->DeleteBooking(side));
  EXPECT_FALSE(Exists(side));
  EXPECT_EQ(Balance(a), 100);
  EXPECT_EQ(Balance(later), 101);
}

TEST_F(BookingStoreTest, DeletingACorrectionLetsTheLaterBalancesCountWithoutIt) {
  Add(1, Day(1, 12, 1995), 750);
  TBuchRecord k = TBookingStore::NewBooking();
  k.KONTO = 1;
  k.DATUM = Day(2, 12, 1995);
  k.BUCHTYPE = 3;
  k.SOLLHABEN = 1000;
  const std::int32_t correction = buch->AppendWithNewKey(k);
  ASSERT_TRUE(buch->RecomputeBalances(correction));
  const std::int32_t later = Add(1, Day(3, 12, 1995), 100);
  EXPECT_EQ(Balance(later), 1100);
  ASSERT_TRUE(buch->DeleteBooking(correction));
  EXPECT_FALSE(Exists(correction));
  EXPECT_EQ(Balance(later), 850);
}

// A correction read back without its balance (an older table, a step broken off) holds
// what it sets in BETRAG, as the dialogs store it; deleting it must not leave the empty
// marker minus that amount as the balance the later bookings count from.
TEST_F(BookingStoreTest, DeletingACorrectionWithoutItsBalanceLetsTheLaterBalancesCountWithoutIt) {
  Add(1, Day(1, 12, 1995), 750);
  TBuchRecord k = TBookingStore::NewBooking();
  k.KONTO = 1;
  k.DATUM = Day(2, 12, 1995);
  k.SetKind(store::BookingKind::kCorrection);
  k.SOLLHABEN = 1000;
  const std::int32_t correction = buch->AppendWithNewKey(k);
  ASSERT_TRUE(buch->RecomputeBalances(correction));
  const std::int32_t later = Add(1, Day(3, 12, 1995), 100);
  Plant(correction, 1000, base::EmptyDouble);
  ASSERT_TRUE(buch->DeleteBooking(correction));
  EXPECT_FALSE(Exists(correction));
  EXPECT_EQ(Balance(later), 850);
}

TEST_F(BookingStoreTest, DeletingAPendingBookingMovesNoBalanceAndEndsItsEvent) {
  store::TransColl agenda;
  buch->SetAgenda(&agenda);
  const std::int32_t a = Add(1, Day(1, 12, 1995), 10);
  const std::int32_t pending = Add(1, Day(2, 12, 1995), 99, 0, false);
  agenda.AddItem(Day(2, 12, 1995), store::TransKind::BookingDue, pending);
  ASSERT_TRUE(buch->DeleteBooking(pending));
  EXPECT_FALSE(Exists(pending));
  EXPECT_EQ(Balance(a), 10);
  EXPECT_EQ(agenda.Count(), 0);
}

TEST_F(BookingStoreTest, DeletingAMissingBookingAnswersFalseAndKeepsTheStatus) {
  Add(1, Day(1, 1, 1996), 10);
  EXPECT_FALSE(buch->DeleteBooking(42));
  EXPECT_EQ(buch->Status(), store::kDbRecordNotFound);
}

}  // namespace
}  // namespace storetest
