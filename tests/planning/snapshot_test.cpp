// Taking, restoring and deleting snapshots: every member comes back byte for byte, the
// optional members follow the state they were taken in, and a missing or damaged slot
// or an open step is refused before anything changes.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/status.h"
#include "planning/snapshot_errors.h"
#include "planning_fixture.h"
#include "store/data_set_transaction.h"

namespace planningtest {
namespace {

using SnapshotTest = PlanningTest;

TEST_F(SnapshotTest, RestoreGivesBackEveryMemberByteForByteAndRemovesTheSlot) {
  planning::TSnapshots snapshots = set->Snapshots();
  const Files before = ReadMembers(dir.Path(), "data");
  ASSERT_TRUE(snapshots.TakeSnapshot(1)) << snapshots.LastError() << snapshots.LastDetail();
  EXPECT_EQ(snapshots.LastError(), 0);
  EXPECT_TRUE(snapshots.SnapshotExists(1));
  EXPECT_FALSE(snapshots.SnapshotExists(2));
  EXPECT_EQ(AsData(ReadMembers(dir.Path(), "1"), 1), before);
  // The slot's names: BUCH1.DB, ..., KASSIOP1.GRP.
  EXPECT_TRUE(dir.Exists("BUCH1.DB"));
  EXPECT_TRUE(dir.Exists("KASSIOP1.GRP"));
  EXPECT_TRUE(dir.Exists("TREE1.DAT"));

  ChangeEverything();
  const std::int32_t changedCount = set->Count();
  ASSERT_NE(ReadMembers(dir.Path(), "data"), before);

  ASSERT_TRUE(snapshots.RestoreSnapshot(1)) << snapshots.LastError() << snapshots.LastDetail();
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
  EXPECT_FALSE(snapshots.SnapshotExists(1));
  EXPECT_TRUE(ReadMembers(dir.Path(), "1").empty());
  EXPECT_FALSE(AnyStagedFile(dir.Path()));
  // The collections in memory are those of the restored files, and the tables are read
  // anew.
  EXPECT_EQ(set->accounts.Count(), 2);
  EXPECT_EQ(set->Count(), changedCount - 1);
}

TEST_F(SnapshotTest, OptionalMembersFollowTheStateTheSnapshotWasTakenIn) {
  planning::TSnapshots snapshots = set->Snapshots();
  // Taken with TREE.DAT and FSA.DAT, then taken again without them: the second copy
  // replaces the first one whole, so no TREE1.DAT of the first is left.
  ASSERT_TRUE(snapshots.TakeSnapshot(1));
  std::filesystem::remove(dir.File("TREE.DAT"));
  std::filesystem::remove(dir.File("FSA.DAT"));
  const Files without = ReadMembers(dir.Path(), "data");
  ASSERT_TRUE(snapshots.TakeSnapshot(1));
  EXPECT_FALSE(dir.Exists("TREE1.DAT"));
  EXPECT_FALSE(dir.Exists("FSA1.DAT"));
  EXPECT_TRUE(snapshots.SnapshotExists(1));

  // A tree made after the snapshot is gone again after the restore.
  dir.WriteFile("TREE.DAT", "a new tree");
  ASSERT_TRUE(snapshots.RestoreSnapshot(1));
  EXPECT_FALSE(dir.Exists("TREE.DAT"));
  EXPECT_FALSE(dir.Exists("FSA.DAT"));
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), without);
}

TEST_F(SnapshotTest, DeleteRemovesEveryMemberOfTheSlotOnly) {
  planning::TSnapshots snapshots = set->Snapshots();
  ASSERT_TRUE(snapshots.TakeSnapshot(1));
  ASSERT_TRUE(snapshots.TakeSnapshot(2));
  const Files before = ReadMembers(dir.Path(), "data");
  ASSERT_TRUE(snapshots.DeleteSnapshot(2));
  EXPECT_TRUE(ReadMembers(dir.Path(), "2").empty());
  EXPECT_TRUE(snapshots.SnapshotExists(1));
  EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
  // Deleting a slot that is not there is no failure.
  EXPECT_TRUE(snapshots.DeleteSnapshot(2));
}

// A slot that cannot be restored whole is refused before the data set changes.
struct BadSlot {
  const char* what;
  const char* file;
  const char* bytes;  // nullptr: the file is removed
  int error;
};

TEST_F(SnapshotTest, AMissingOrDamagedSlotIsRefusedAndNothingChanges) {
  const BadSlot cases[] = {
      {"BUCH1.DB missing", "BUCH1.DB", nullptr, planning::kErrorFileNotFound},
      {"KONTO1.DAT missing", "KONTO1.DAT", nullptr, planning::kErrorFileNotFound},
      {"KASSIOP1.GRP missing", "KASSIOP1.GRP", nullptr, planning::kErrorFileNotFound},
      {"KAT1.DB no table", "KAT1.DB", "this is not a database file at all, just text",
       engine::kTableDamaged},
      {"TRANS1.DAT damaged", "TRANS1.DAT", "\x4e\x1b\x02", planning::kErrorLoadTrans},
      {"KONTO1.DAT damaged", "KONTO1.DAT", "\x15\x0c\xff\xff\xff", planning::kErrorLoadKonto},
  };
  for (const BadSlot& c : cases) {
    SCOPED_TRACE(c.what);
    planning::TSnapshots snapshots = set->Snapshots();
    ASSERT_TRUE(snapshots.TakeSnapshot(1));
    if (c.bytes == nullptr) {
      std::filesystem::remove(dir.File(c.file));
    } else {
      dir.WriteFile(c.file, std::string_view(c.bytes));
    }
    set->Book(1, Day(20, 1, 2027), 7.0);
    const Files before = ReadMembers(dir.Path(), "data");
    const std::int32_t count = set->Count();
    EXPECT_FALSE(snapshots.RestoreSnapshot(1));
    EXPECT_EQ(snapshots.LastError(), c.error) << snapshots.LastDetail();
    EXPECT_EQ(ReadMembers(dir.Path(), "data"), before);
    EXPECT_EQ(set->Count(), count);
    EXPECT_FALSE(AnyStagedFile(dir.Path()));
    EXPECT_TRUE(snapshots.DeleteSnapshot(1));
  }
}

TEST_F(SnapshotTest, NothingIsTakenOrRestoredWhileAStepIsOpen) {
  planning::TSnapshots snapshots = set->Snapshots();
  ASSERT_TRUE(snapshots.TakeSnapshot(1));
  {
    store::TDataSetTransaction step(set->db->Session());
    EXPECT_FALSE(snapshots.TakeSnapshot(2));
    EXPECT_EQ(snapshots.LastError(), engine::kTransactionActive);
    EXPECT_FALSE(snapshots.RestoreSnapshot(1));
    EXPECT_EQ(snapshots.LastError(), engine::kTransactionActive);
  }
  EXPECT_FALSE(snapshots.SnapshotExists(2));
  EXPECT_TRUE(snapshots.SnapshotExists(1));
}

TEST_F(SnapshotTest, AStartAfterwardsFindsTheRestoredDataSet) {
  planning::TSnapshots snapshots = set->Snapshots();
  ASSERT_TRUE(snapshots.TakeSnapshot(1));
  ChangeEverything();
  ASSERT_TRUE(snapshots.RestoreSnapshot(1));
  const std::int32_t count = set->Count();
  set.reset();
  DataSet again(dir.Path());
  ASSERT_TRUE(again.db);
  EXPECT_EQ(again.Count(), count);
  EXPECT_EQ(again.accounts.Count(), 2);
}

}  // namespace
}  // namespace planningtest
