// Deferred balance walks: bookings executed or deleted in any order under one
// TDeferredBalances come out with exactly the balances that one walk after each change
// gives; a scope that does not finish leaves nothing, or walks before an outer commit.

#include "store/deferred_balances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <vector>

#include "base/empty_values.h"
#include "ledger/bookings/booking_fixture.h"
#include "store/data_set_transaction.h"
#include "store/runtime_error.h"

namespace storetest {
namespace {

using store::TBookingStore;
using store::TBuchRecord;
using store::TDeferredBalances;

class DeferredBalancesTest : public BookingTest {
protected:
  struct Line {
    std::int32_t account;  // of the first copy; the second copy adds kOffset
    base::TDate date;
    double amount;
    std::uint8_t kind;
    bool executed;
  };
  static constexpr std::int32_t kOffset = 10;

  // Stores the lines with a new number each, for an executed one through
  // RecomputeBalances; answers the numbers in the order of `lines`.
  std::vector<std::int32_t> Store(const std::vector<Line>& lines, std::int32_t offset) {
    std::vector<std::int32_t> indexes;
    for (const Line& l : lines) {
      indexes.push_back(Add(l.account + offset, l.date, l.amount, l.kind, l.executed));
    }
    return indexes;
  }

  // The fields a walk can change, booking by booking.
  struct Walked {
    std::int32_t account;
    double amount;
    double balance;
    std::uint8_t executed;
    bool operator==(const Walked&) const = default;
  };
  std::vector<Walked> Rows(const std::vector<std::int32_t>& indexes, std::int32_t offset) {
    std::vector<Walked> rows;
    for (const std::int32_t i : indexes) {
      const TBuchRecord b = Read(i);
      rows.push_back({b.KONTO - offset, b.BETRAG, b.SOLLHABEN, b.AUSGEFUEHRT});
    }
    return rows;
  }

  // Two accounts with corrections (the balance to set in BETRAG, as the dialogs store a
  // new one), a booking of kind 2, a pending one and several of one day.
  static std::vector<Line> Lines() {
    std::vector<Line> lines;
    for (int i = 0; i < 40; ++i) {
      const std::int32_t account = 1 + i % 2;
      const std::uint8_t kind = i % 13 == 5 ? 3 : i % 11 == 7 ? 2 : 0;
      lines.push_back({account, Day(1 + i % 28, 1 + i / 28 * 3, 1995),
                       kind == 3 ? 1000.0 + i : (i % 3 == 0 ? 250.0 : -17.5 * i), kind,
                       i % 17 != 9});
    }
    return lines;
  }
};

TEST_F(DeferredBalancesTest, AnyOrderGivesTheBalancesOfOneWalkAfterEachBooking) {
  // Bookings already stored, before and after the new ones, whose balances move.
  const std::vector<Line> stored = {{1, Day(15, 12, 1994), 300, 0, true},
                                    {2, Day(15, 12, 1994), 40, 0, true},
                                    {1, Day(20, 6, 1995), -30, 0, true},
                                    {2, Day(20, 6, 1995), 800, 3, true}};
  std::vector<Line> dateOrder = Lines();
  std::stable_sort(dateOrder.begin(), dateOrder.end(),
                   [](const Line& a, const Line& b) { return a.date < b.date; });
  std::vector<Line> newestFirst(dateOrder.rbegin(), dateOrder.rend());
  std::vector<Line> shuffled = dateOrder;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1995));

  // Each order in accounts of its own: the first copy walks after each booking, the
  // second (kOffset further) under one scope.
  std::int32_t base = 0;
  for (const std::vector<Line>* order : {&dateOrder, &newestFirst, &shuffled}) {
    SCOPED_TRACE(order == &dateOrder     ? "date order"
                 : order == &newestFirst ? "newest first"
                                         : "shuffled");
    base += 100;
    const std::vector<std::int32_t> oldOnce = Store(stored, base);
    const std::vector<std::int32_t> oldDeferred = Store(stored, base + kOffset);
    const std::vector<std::int32_t> once = Store(*order, base);
    std::vector<std::int32_t> deferred;
    {
      TDeferredBalances balances(*buch);
      deferred = Store(*order, base + kOffset);
      EXPECT_TRUE(balances.Pending());
      balances.Finish();
    }
    EXPECT_EQ(buch->Deferred(), nullptr);
    EXPECT_FALSE(session.InTransaction());
    EXPECT_EQ(Rows(deferred, base + kOffset), Rows(once, base));
    EXPECT_EQ(Rows(oldDeferred, base + kOffset), Rows(oldOnce, base));
  }
}

TEST_F(DeferredBalancesTest, TheWalksWaitForFinish) {
  const std::int32_t later = Add(1, Day(1, 3, 1995), 10);
  TDeferredBalances balances(*buch);
  const std::int32_t early = Add(1, Day(1, 2, 1995), 5);
  EXPECT_EQ(Read(early).AUSGEFUEHRT, 1);
  EXPECT_EQ(Balance(early), base::EmptyDouble);
  EXPECT_EQ(Balance(later), 10);
  balances.Finish();
  EXPECT_EQ(Balances({early, later}), (std::vector<double>{5, 15}));
  // After Finish a change walks at once again.
  const std::int32_t earliest = Add(1, Day(1, 1, 1995), 1);
  EXPECT_EQ(Balances({earliest, early, later}), (std::vector<double>{1, 6, 16}));
}

TEST_F(DeferredBalancesTest, DeletionsAndACorrectionDeletedAfterEarlierBookingsCountOnce) {
  // Once: each change walks. Deferred: the same changes under one scope; deleting the
  // correction must see the balance before it as the earlier new bookings make it.
  const auto run = [&](std::int32_t offset, bool defer) {
    const std::int32_t a = 1 + offset;
    std::vector<std::int32_t> kept = {Add(a, Day(1, 1, 1995), 100), Add(a, Day(1, 3, 1995), -10)};
    const std::int32_t correction = Add(a, Day(1, 4, 1995), 500, 3);
    kept.push_back(Add(a, Day(1, 5, 1995), 7));
    const std::int32_t gone = Add(a, Day(1, 2, 1995), 33);
    std::optional<TDeferredBalances> balances;
    if (defer) balances.emplace(*buch);
    kept.push_back(Add(a, Day(10, 1, 1995), 20));
    kept.push_back(Add(a, Day(10, 3, 1995), -4));
    EXPECT_TRUE(buch->DeleteBooking(correction));
    EXPECT_TRUE(buch->DeleteBooking(gone));
    kept.push_back(Add(a, Day(2, 1, 1995), 1));
    if (balances) balances->Finish();
    return kept;
  };
  const std::vector<std::int32_t> once = run(0, false);
  const std::vector<std::int32_t> deferred = run(kOffset, true);
  EXPECT_EQ(Rows(deferred, kOffset), Rows(once, 0));
  // 100 + 1 + 20 − 10 − 4 + 7, the correction gone.
  EXPECT_EQ(Balance(deferred[2]), 114);
}

TEST_F(DeferredBalancesTest, PastTheLastChangeTheWalkEndsAsTheWalkAfterOneChange) {
  const std::int32_t b[6] = {Add(1, Day(1, 4, 1995), 100), Add(1, Day(2, 4, 1995), 10),
                             Add(1, Day(3, 4, 1995), 20),  Add(1, Day(4, 4, 1995), 30),
                             Add(1, Day(5, 4, 1995), 40),  Add(1, Day(6, 4, 1995), 50)};
  TDeferredBalances balances(*buch);
  Plant(b[1], 15, 110);  // changed: balances move from here
  ASSERT_TRUE(buch->RecomputeBalances(b[1]));
  Plant(b[2], 15, 130);  // between the changes and unchanged: the walk must go on
  Plant(b[3], 35, 160);  // the last change
  ASSERT_TRUE(buch->RecomputeBalances(b[3]));
  Plant(b[4], 40, 205);  // comes out unchanged past the last change: the walk ends
  Plant(b[5], 50, 999);  // stale: proves it did
  balances.Finish();
  EXPECT_EQ(Balances({b[0], b[1], b[2], b[3], b[4], b[5]}),
            (std::vector<double>{100, 115, 130, 165, 205, 999}));
}

TEST_F(DeferredBalancesTest, AStepThatFailsInTheMiddleLeavesNothingOfIt) {
  const std::int32_t a = Add(1, Day(1, 4, 1995), 100);
  const std::int32_t b = Add(1, Day(1, 6, 1995), 10);
  store::ScopedRuntimeErrorTrap trap;
  EXPECT_THROW(
      {
        store::TDataSetTransaction step(session);
        TDeferredBalances balances(*buch);
        Add(1, Day(1, 1, 1995), 5);
        Add(1, Day(1, 5, 1995), 7);
        store::RuntimeError(store::kRuntimeBookingUnwritable, "Testfehler");
      },
      store::RuntimeErrorRaised);
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(buch->Deferred(), nullptr);
  EXPECT_FALSE(Exists(b + 1));
  EXPECT_FALSE(Exists(b + 2));
  EXPECT_EQ(Balances({a, b}), (std::vector<double>{100, 110}));

  // A scope of its own that ends without Finish rolls its step back.
  {
    TDeferredBalances balances(*buch);
    Add(1, Day(1, 1, 1995), 5);
  }
  EXPECT_FALSE(session.InTransaction());
  EXPECT_EQ(Balances({a, b}), (std::vector<double>{100, 110}));
  // The store walks at once again.
  const std::int32_t c = Add(1, Day(1, 1, 1995), 1);
  EXPECT_EQ(Balances({c, a, b}), (std::vector<double>{1, 101, 111}));
}

TEST_F(DeferredBalancesTest, AScopeLeftEarlyInAStepThatGoesOnWalksBeforeTheCommit) {
  const std::int32_t a = Add(1, Day(1, 4, 1995), 100);
  store::TDataSetTransaction step(session);
  std::int32_t early = 0;
  {
    TDeferredBalances balances(*buch);
    // An inner scope joins: its notes wait for the outer one.
    {
      TDeferredBalances inner(*buch);
      early = Add(1, Day(1, 1, 1995), 5);
      inner.Finish();
    }
    EXPECT_EQ(Balance(early), base::EmptyDouble);
  }
  EXPECT_EQ(Balances({early, a}), (std::vector<double>{5, 105}));
  ASSERT_TRUE(step.Commit());
  EXPECT_EQ(Balances({early, a}), (std::vector<double>{5, 105}));
}

}  // namespace
}  // namespace storetest
