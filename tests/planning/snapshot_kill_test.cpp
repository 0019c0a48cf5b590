// A snapshot taken or restored by a process that is killed at any point: the next start
// of the data set finds the data set before or after the operation and the slot before
// or after it, each whole, never a mixture. The operation runs in a child that kills
// itself at its k-th phase (after each copy, at the commit, after each rename); k goes
// up until the child gets through.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "planning_fixture.h"

namespace planningtest {
namespace {

int g_killAt = 0;
int g_phases = 0;

void KillAtPhase(const char*) {
  if (++g_phases == g_killAt) raise(SIGKILL);
}

enum class Operation { kTake, kRestore };

class SnapshotKillTest : public PlanningTest {
protected:
  // State A in slot 1, state B as the data set; the folder kept aside to start from.
  void Prepare() {
    planning::TSnapshots snapshots = set->Snapshots();
    ASSERT_TRUE(snapshots.TakeSnapshot(1));
    stateA = AsData(ReadMembers(dir.Path(), "1"), 1);
    ChangeEverything();
    stateB = ReadMembers(dir.Path(), "data");
    ASSERT_NE(stateA, stateB);
    set.reset();
    std::filesystem::create_directory(aside);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      std::filesystem::copy_file(entry.path(), aside / entry.path().filename());
    }
  }

  void Reset() {
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
      std::filesystem::remove(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(aside)) {
      std::filesystem::copy_file(entry.path(), dir.Path() / entry.path().filename());
    }
  }

  // Runs the operation in a child killed at phase `k`; answers whether it got through.
  bool RunChild(Operation operation, int k) {
    const pid_t pid = fork();
    if (pid == 0) {
      g_killAt = k;
      g_phases = 0;
      planning::TSnapshots::SetPhaseHook(&KillAtPhase);
      DataSet child(dir.Path());
      if (!child.db) _exit(10);
      planning::TSnapshots snapshots = child.Snapshots();
      const bool ok =
          operation == Operation::kTake ? snapshots.TakeSnapshot(1) : snapshots.RestoreSnapshot(1);
      _exit(ok ? 0 : 11);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFSIGNALED(status)) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      return false;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return true;
  }

  void Check(Operation operation, int k, bool through) {
    SCOPED_TRACE("kill at phase " + std::to_string(k));
    // The next start settles what the kill left.
    DataSet started(dir.Path());
    ASSERT_TRUE(started.db);
    EXPECT_FALSE(AnyStagedFile(dir.Path()));
    const Files data = ReadMembers(dir.Path(), "data");
    const Files slot = AsData(ReadMembers(dir.Path(), "1"), 1);
    if (operation == Operation::kTake) {
      EXPECT_EQ(data, stateB);
      EXPECT_TRUE(slot == stateA || slot == stateB) << "slot 1 is a mixture";
      if (through) {
        EXPECT_EQ(slot, stateB);
      }
      if (slot == stateB) ++after;
    } else {
      const bool before = data == stateB && slot == stateA;
      const bool restored = data == stateA && ReadMembers(dir.Path(), "1").empty();
      EXPECT_TRUE(before || restored) << "data set or slot is a mixture";
      if (through) {
        EXPECT_TRUE(restored);
      }
      if (restored) {
        ++after;
        EXPECT_EQ(started.accounts.Count(), 2);
      }
    }
  }

  void KillAtEveryPhase(Operation operation) {
    Prepare();
    int k = 1;
    for (; k < 100; ++k) {
      Reset();
      const bool through = RunChild(operation, k);
      Check(operation, k, through);
      if (through) break;
    }
    ASSERT_LT(k, 100);
    // Copies, the commit and the renames: many phases, and the kills after the commit
    // were finished by the start.
    EXPECT_GT(k, 10);
    EXPECT_GT(after, 1);
  }

  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(aside, ec);
  }

  // Beside the data directory (a second TempDataDir would move base's data directory).
  const std::filesystem::path aside = dir.Path().string() + "-start";
  Files stateA;
  Files stateB;
  int after = 0;
};

TEST_F(SnapshotKillTest, AKilledTakeLeavesTheOldSlotOrTheNewOne) {
  KillAtEveryPhase(Operation::kTake);
}

TEST_F(SnapshotKillTest, AKilledRestoreLeavesTheDataSetBeforeOrRestored) {
  KillAtEveryPhase(Operation::kRestore);
}

}  // namespace
}  // namespace planningtest
