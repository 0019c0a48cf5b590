// The reorganisation recomputes every running balance from 0 per account in the walk
// order KONTO, FATHERINDEX, AUSGEFUEHRT, DATUM and rewrites exactly the bookings whose
// balance or amount was wrong; split parts and bookings not executed keep theirs.

#include <gtest/gtest.h>

#include <map>

#include "base/empty_values.h"
#include "planning/reorganisation.h"
#include "planning_fixture.h"
#include "store/db_cursor.h"

namespace planningtest {
namespace {

class ReorganisationTest : public PlanningTest {
protected:
  // Every booking of BUCH by INDEX.
  std::map<std::int32_t, store::TBuchRecord> Bookings() {
    std::map<std::int32_t, store::TBuchRecord> all;
    store::TDbCursor cursor;
    EXPECT_EQ(cursor.Open(set->db->Session(), "BUCH"), store::kDbOk);
    store::TBuchRecord b;
    while (cursor.Next() == store::kDbOk && cursor.Read(b) == store::kDbOk) all[b.INDEX] = b;
    cursor.Close();
    return all;
  }
  // Writes BETRAG and SOLLHABEN of booking `index` behind the store's back.
  void Spoil(std::int32_t index, double amount, double balance) {
    store::TDbCursor cursor;
    ASSERT_EQ(cursor.Open(set->db->Session(), "BUCH"), store::kDbOk);
    store::TBuchRecord b;
    while (cursor.Next() == store::kDbOk && cursor.Read(b) == store::kDbOk) {
      if (b.INDEX != index) continue;
      b.BETRAG = amount;
      b.SOLLHABEN = balance;
      ASSERT_EQ(cursor.Update(b), store::kDbOk);
      break;
    }
    cursor.Close();
  }
  std::int32_t Append(store::TBuchRecord b) {
    set->Buch().Acquire();
    const std::int32_t index = set->Buch().AppendWithNewKey(b);
    set->Buch().Release();
    return index;
  }
};

TEST_F(ReorganisationTest, RewritesExactlyTheWrongBalancesStartingAtZeroForEveryAccount) {
  // Account 0: 1000, +2500, -900 (01/05.01.); then a correction to 5000 on 12.01. and
  // -100 on 20.01.; account 1: 2000, +2500, -901.
  store::TBuchRecord correction = store::TBookingStore::NewBooking();
  correction.KONTO = 0;
  correction.DATUM = Day(12, 1, 2027);
  correction.BUCHTYPE = 3;
  correction.SOLLHABEN = 5000.0;
  correction.AUSGEFUEHRT = 1;
  const std::int32_t corr = Append(correction);
  set->Buch().Acquire();
  set->Buch().RecomputeBalances(corr);
  set->Buch().Release();
  const std::int32_t last = set->Book(0, Day(20, 1, 2027), -100.0);
  // A split booking of -60 with two parts, and a booking not yet executed.
  const std::int32_t split = set->Book(1, Day(8, 1, 2027), -60.0);
  for (double part : {-20.0, -40.0}) {
    store::TBuchRecord p = store::TBookingStore::NewBooking();
    p.KONTO = 1;
    p.DATUM = Day(8, 1, 2027);
    p.BETRAG = part;
    p.FATHERINDEX = split;
    p.AUSGEFUEHRT = 1;
    Append(p);
  }
  store::TBuchRecord open = store::TBookingStore::NewBooking();
  open.KONTO = 1;
  open.DATUM = Day(3, 1, 2027);
  open.BETRAG = -5.0;
  Append(open);
  const std::map<std::int32_t, store::TBuchRecord> right = Bookings();

  // Wrong: the first booking of account 0 (the error runs through the account), the
  // correction's amount, the last of account 1. Split parts and the open booking get
  // odd balances that the walk leaves alone.
  const std::int32_t first0 = right.begin()->first;
  Spoil(first0, 1000.0, 1234.0);
  Spoil(corr, 99.0, 5000.0);
  Spoil(split, -60.0, 1.0);

  std::vector<std::pair<std::int32_t, std::int32_t>> progress;
  const planning::ReorganisationResult result = planning::Reorganise(
      *set->db, [&](std::int32_t done, std::int32_t total) { progress.emplace_back(done, total); });
  ASSERT_TRUE(result.stored) << result.failure;
  EXPECT_EQ(result.bookings, static_cast<std::int32_t>(right.size()));
  EXPECT_EQ(result.rewritten, 3);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back().first, result.bookings);
  EXPECT_EQ(progress.back().second, result.bookings);

  const std::map<std::int32_t, store::TBuchRecord> after = Bookings();
  for (const auto& [index, b] : right) {
    SCOPED_TRACE("INDEX " + std::to_string(index));
    const store::TBuchRecord& a = after.at(index);
    EXPECT_EQ(a.BETRAG, b.BETRAG);
    if (base::IsEmpty(b.SOLLHABEN)) {
      EXPECT_TRUE(base::IsEmpty(a.SOLLHABEN));
    } else {
      EXPECT_EQ(a.SOLLHABEN, b.SOLLHABEN);
    }
  }
  // The store's balances that the walk reproduced.
  EXPECT_EQ(after.at(corr).BETRAG, 5000.0 - 2600.0);
  EXPECT_EQ(after.at(last).SOLLHABEN, 4900.0);
  EXPECT_EQ(after.at(split).SOLLHABEN, 2000.0 + 2500.0 - 901.0 - 60.0);

  // A second walk finds nothing to do.
  EXPECT_EQ(planning::Reorganise(*set->db).rewritten, 0);
}

}  // namespace
}  // namespace planningtest
