// Backup and restore inside the running program: the data set closed for the run (the
// accounts and the agenda saved, the tables released) and opened again on the restored
// files (the session restarted, the accounts and the agenda read anew).

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_fixture.h"
#include "app/program_wiring.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_login.h"
#include "safety/backup_media.h"
#include "safety/backup_run.h"
#include "safety/data_set_closing.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "store/account.h"
#include "store/booking_store.h"
#include "store/trans_coll.h"

namespace app {
namespace {

namespace fs = std::filesystem;

class NoQuestions : public safety::TMediaQuestions {
public:
  bool NoMedia(safety::MediaMode, const std::string&) override { return false; }
  bool NextMedia(safety::MediaMode, const std::string&) override { return false; }
  bool Cancelled() override { return false; }
};

class BackupWiringTest : public apptest::ProgramTest {
protected:
  BackupWiringTest() { store::RegisterAgendaTypes(base::StreamRegistry()); }
  ~BackupWiringTest() override {
    safety::DataSetClosingHooks() = {};
    std::error_code error;
    fs::remove_all(m_medium, error);
  }
  fs::path m_medium = m_dir.Path().string() + "-medium";
};

TEST_F(BackupWiringTest, ARestoreInTheRunningProgramReopensOnTheRestoredFiles) {
  fs::create_directories(m_medium);
  TProgramData data;
  shell::TMainApp program(2, m_argv);
  WireStartAndStop(program, data);
  WireSubsystems(data);
  program.Startup().Replace(shell::kStepFrame, [] { return true; });
  ASSERT_EQ(RunStart(program), std::nullopt);
  ASSERT_EQ(data.accounts.Count(), 1);

  // A backup of the delivered set with its one account.
  m_responder.Answer(platform::IDOK);
  safety::CloseDataSet();
  {
    safety::TFolderListMedia media({m_medium});
    NoQuestions questions;
    ASSERT_TRUE(safety::TBackupRun(safety::BuildBackupList(), media, questions).Run());
  }
  safety::ReopenDataSet();

  // A second account afterwards, saved when the data set is closed for the restore.
  data.accounts.AddAccount(store::NewAccount(store::AccountKind::Current));
  data.agenda.AddItem(base::TDate{1, 1, 2025}, store::TransKind::YearStart, base::EmptyLong);
  safety::CloseDataSet();
  {
    store::AccountCollection saved;
    ASSERT_TRUE(saved.LoadAccounts());
    EXPECT_EQ(saved.Count(), 2);
  }
  {
    safety::TFolderListMedia media({m_medium});
    NoQuestions questions;
    safety::TRestoreLoad load(media, questions);
    ASSERT_TRUE(load.Run());
    ASSERT_EQ(safety::StagedLogin(), safety::StagedLoginKind::kUnprotected);
    ASSERT_TRUE(safety::StagedLoginMatches("", ""));
    std::string error;
    ASSERT_EQ(safety::SwitchToRestored(&error), safety::SwitchOutcome::kRestored) << error;
  }
  safety::ReopenDataSet();
  EXPECT_EQ(data.accounts.Count(), 1);
  EXPECT_EQ(data.agenda.Count(), 0);
  // The tables work on the restored files.
  store::TDbTable& buch = data.database->Buch();
  EXPECT_TRUE(buch.Acquire());
  buch.Release();
  EXPECT_FALSE(fs::exists(m_dir.Path() / "import.$$$"));
}

}  // namespace
}  // namespace app
