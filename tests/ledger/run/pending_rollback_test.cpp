// A pending run whose step failed (its instances appended and walked, then rolled back)
// leaves the next run working as on a freshly opened data set.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "ledger/run/accrual_fixture.h"
#include "ledger/run/pending_run.h"

namespace ledgertest {
namespace {

using store::TransKind;

using PendingRollbackTest = LedgerDataTest;

TEST_F(PendingRollbackTest, ARunAfterAFailedRunNumbersAndBalancesItsInstances) {
  const std::int32_t cash = AddAccount(NewAccount(store::AccountKind::Cash));
  store::TBuchRecord order = store::TBookingStore::NewBooking();
  order.KONTO = cash;
  order.DATUM = Day(15, 1, 1995);
  order.BETRAG = -800.0;
  order.PERIODE = 1;
  order.KATNAME = "Miete";
  order.AUSGEFUEHRT = 1;
  const std::int32_t index = Store(order, true);
  agenda.PlanItem(TransKind::RepetitionDue, Read(index), Day(15, 1, 1995));
  ASSERT_TRUE(agenda.SaveTransColl());

  // TRANS.DAT cannot be staged: its "~new" name is taken by a folder.
  const std::filesystem::path blocker = dir.File("TRANS.DAT~new");
  std::filesystem::create_directory(blocker);
  // The failed run numbered its instances from the next key on.
  EXPECT_FALSE(RunOn(Day(20, 3, 1995)).stored);
  EXPECT_FALSE(Exists(index + 1));
  std::filesystem::remove(blocker);

  const ledger::PendingRunResult result = RunOn(Day(20, 3, 1995));
  ASSERT_TRUE(result.stored) << result.failure;
  // The order executed on 15 January, its instances of February and March with the
  // numbers right after it.
  EXPECT_DOUBLE_EQ(Read(index).SOLLHABEN, -800.0);
  EXPECT_EQ(Read(index + 1).DATUM, Day(15, 2, 1995));
  EXPECT_DOUBLE_EQ(Read(index + 1).SOLLHABEN, -1600.0);
  EXPECT_EQ(Read(index + 2).DATUM, Day(15, 3, 1995));
  EXPECT_DOUBLE_EQ(Read(index + 2).SOLLHABEN, -2400.0);
  EXPECT_FALSE(Exists(index + 3));
}

TEST_F(PendingRollbackTest, AFailedRunLeavesTheAgendaWithItsItemsAndItsLimit) {
  const std::int32_t cash = AddAccount(NewAccount(store::AccountKind::Cash));
  store::TBuchRecord order = store::TBookingStore::NewBooking();
  order.KONTO = cash;
  order.DATUM = Day(15, 1, 1995);
  order.BETRAG = -800.0;
  order.PERIODE = 1;
  order.SetExecuted(true);
  agenda.PlanItem(TransKind::RepetitionDue, Read(Store(order, true)), Day(15, 1, 1995));
  // A full agenda: the first item the run plans grows its Limit by Delta.
  agenda.SetLimit(agenda.Count());
  ASSERT_TRUE(agenda.SaveTransColl());
  const int limit = agenda.Limit();
  std::vector<store::TransItem> items;
  for (int i = 0; i < agenda.Count(); ++i) items.push_back(*agenda.ItemAt(i));

  const std::filesystem::path blocker = dir.File("TRANS.DAT~new");
  std::filesystem::create_directory(blocker);
  EXPECT_FALSE(RunOn(Day(20, 3, 1995)).stored);
  std::filesystem::remove(blocker);

  // Else the next save would write a TRANS.DAT whose header the failed run changed.
  EXPECT_EQ(agenda.Limit(), limit);
  ASSERT_EQ(agenda.Count(), static_cast<int>(items.size()));
  for (int i = 0; i < agenda.Count(); ++i) {
    EXPECT_EQ(agenda.ItemAt(i)->Date, items[static_cast<std::size_t>(i)].Date);
    EXPECT_EQ(agenda.ItemAt(i)->Kind, items[static_cast<std::size_t>(i)].Kind);
    EXPECT_EQ(agenda.ItemAt(i)->Ref, items[static_cast<std::size_t>(i)].Ref);
  }
}

}  // namespace
}  // namespace ledgertest
