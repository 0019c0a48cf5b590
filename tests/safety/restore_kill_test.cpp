// A restore killed at each of its phases: while files are staged, after the marker, after
// each rename, at the end. The next start (settling, then the database) must find either
// the old data set or the restored one, whole, and the staging folder gone.

#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>
#include <unistd.h>

#include "safety/backup_fixture.h"
#include "safety/backup_login.h"
#include "safety/backup_run.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "store/database.h"

namespace safetytest {
namespace {

namespace fs = std::filesystem;

int g_killAt = 0;
int g_ticks = 0;

void Tick(const char*) {
  if (++g_ticks == g_killAt) ::raise(SIGKILL);
}

class RestoreKillTest : public BackupTest {};

TEST_F(RestoreKillTest, EveryPhaseLeavesTheOldOrTheRestoredDataSet) {
  MakeDataSet(200, 7);
  const fs::path m1 = Medium("m1"), m2 = Medium("m2");
  MapDrive('A', m1, "100K");
  {
    testsupport::ScriptedResponder boxes;
    boxes.Answer(platform::IDOK);
    safety::TFolderListMedia media({m1, m2});
    ScriptedMediaQuestions questions;
    questions.nextMedia = {true};
    ASSERT_TRUE(safety::TBackupRun(safety::BuildBackupList(), media, questions).Run());
  }
  const auto restored = Snapshot(dir.Path());
  PutBack(dir.Path(), {});
  MakeDataSet(40, 8);
  dir.WriteFile("KTO_TAN/kontotan.777", "alt");
  dir.WriteFile("tree.dat", "alt");
  const auto old = Snapshot(dir.Path());

  int killedBeforeMarker = 0, killedAfterMarker = 0;
  for (int killAt = 1;; ++killAt) {
    SCOPED_TRACE("killed at tick " + std::to_string(killAt));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      g_killAt = killAt;
      safety::SetRestorePhaseHook(&Tick);
      safety::TFolderListMedia media({m1, m2});
      ScriptedMediaQuestions questions;
      questions.nextMedia = {true};
      questions.afterCopy = [](const std::string&) { Tick("staged"); };
      safety::TRestoreLoad load(media, questions);
      if (!load.Run() || !safety::StagedLoginMatches("anna", "geheim")) ::_exit(3);
      std::string error;
      ::_exit(safety::SwitchToRestored(&error) == safety::SwitchOutcome::kRestored ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (!killed) {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const bool marked = fs::exists(dir.Path() / safety::kRestoreMarkerName);

    // The next start.
    safety::SettleRestoreAtStart();
    const auto now = Snapshot(dir.Path());
    EXPECT_TRUE(now == old || now == restored);
    EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
    EXPECT_FALSE(fs::exists(dir.Path() / safety::kRestoreMarkerName));
    if (killed) (now == old ? killedBeforeMarker : killedAfterMarker) += 1;
    if (marked) {
      EXPECT_TRUE(now == restored);
    }
    {
      store::TDatabaseOptions options;
      options.directory = dir.Path();
      store::TStartupReport report;
      EXPECT_NE(store::TDatabase::Start(options, &report), nullptr) << report.detail;
    }
    if (!killed) {
      EXPECT_TRUE(now == restored);
      break;
    }
    PutBack(dir.Path(), old);
  }
  // Kills fell both before the point of no return and after it.
  EXPECT_GT(killedBeforeMarker, 5);
  EXPECT_GT(killedAfterMarker, 5);
}

}  // namespace
}  // namespace safetytest
