// kassiopa-cli backup and restore as a script runs them: a generated data set with a
// password, folders as media (one of them a drive with a capacity), a medium that fills
// up in the middle of a file, a wrong password, the data directory as target.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "safety/backup_login.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "safety/safety_types.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "store/account_collection.h"
#include "store/trans_coll.h"
#include "support/cheap_credentials.h"
#include "support/full_disk.h"
#include "support/temp_data_dir.h"
#include "tools/data_set_generator.h"
#include "tools/run_program.h"

namespace {

namespace fs = std::filesystem;

const fs::path kCli = KASSIOPA_CLI_PATH;

std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), folder).string();
    if (name == "KASSIOPA.SET" || name == "KASSIOPA.LCK") continue;
    files[name] = testsupport::ReadWhole(entry.path());
  }
  return files;
}

class CliBackupTest : public ::testing::Test {
protected:
  CliBackupTest() : m_credentials(testsupport::CheapCredentialSettings()) {}

  void SetUp() override {
    tools::DataSetShape shape;
    shape.accounts = 2;
    shape.years = 1;
    shape.bookings = 300;
    std::string error;
    ASSERT_TRUE(tools::GenerateDataSet(m_dir.Path(), shape, &error)) << error;
    base::SetDataDirectory(m_dir.Path());
    safety::UserRecord user;
    user.OwnerName = "Erika Mustermann";
    user.LoginName = *safety::MakeLoginStoredForm("Erika Mustermann");
    user.LoginPassword = *safety::MakeLoginStoredForm("Sonne 42");
    ASSERT_EQ(safety::SaveUserFile(user), base::StreamStatus::kOk);
    m_media = m_dir.Path().string() + "-media";
    fs::create_directories(m_media / "a");
    fs::create_directories(m_media / "b");
    std::ofstream(m_media / "win.ini")
        << "[Drives]\nA=" << (m_media / "a").string() << "\nA.Capacity=100K\n";
    ::setenv("KASSIOPA_WIN_INI", (m_media / "win.ini").c_str(), 1);
    std::ofstream(m_media / "pw") << "Sonne 42\n";
    std::ofstream(m_media / "falsch") << "Mond 7\n";
  }
  void TearDown() override {
    ::unsetenv("KASSIOPA_WIN_INI");
    std::error_code error;
    fs::remove_all(m_media, error);
  }

  testsupport::ProgramResult Run(std::vector<std::string> args) {
    return testsupport::RunProgram(kCli, args, m_dir.Path());
  }
  testsupport::ProgramResult Backup() {
    return Run({"backup", "--to", "A:", "--to", (m_media / "b").string()});
  }

  testsupport::TempDataDir m_dir;
  fs::path m_media;

private:
  safety::ScopedCredentials m_credentials;
};

TEST_F(CliBackupTest, BackupTellsWhereEachFileWentAndRestoreBringsTheSetBack) {
  const auto before = Files(m_dir.Path());
  const testsupport::ProgramResult backup = Backup();
  ASSERT_EQ(backup.exitCode, 0) << backup.err;
  EXPECT_NE(backup.out.find("BUCH.DB -> " + (m_media / "a").string() + "/BUCH.DB"),
            std::string::npos)
      << backup.out;
  EXPECT_NE(backup.out.find(" -> " + (m_media / "b").string() + "/"), std::string::npos);

  // Changed after the backup: the restore brings back what was saved.
  std::ofstream(m_dir.File("KONTO.DAT"), std::ios::trunc) << "verdorben";
  const testsupport::ProgramResult restore =
      Run({"restore", "--from", "A:", "--from", (m_media / "b").string(), "--password-file",
           (m_media / "pw").string()});
  ASSERT_EQ(restore.exitCode, 0) << restore.err;
  EXPECT_TRUE(Files(m_dir.Path()) == before);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "import.$$$"));
  EXPECT_EQ(Run({"check"}).exitCode, 0);
}

TEST_F(CliBackupTest, AWrongPasswordChangesNothing) {
  ASSERT_EQ(Backup().exitCode, 0);
  std::ofstream(m_dir.File("KONTO.DAT"), std::ios::trunc) << "anders";
  const auto before = Files(m_dir.Path());
  const testsupport::ProgramResult restore =
      Run({"restore", "--from", "A:", "--from", (m_media / "b").string(), "--password-file",
           (m_media / "falsch").string()});
  EXPECT_EQ(restore.exitCode, 1);
  EXPECT_NE(restore.err.find("Paßwort oder Name ist falsch"), std::string::npos) << restore.err;
  EXPECT_TRUE(Files(m_dir.Path()) == before);
  EXPECT_FALSE(fs::exists(m_dir.Path() / "import.$$$"));
}

TEST_F(CliBackupTest, AMediumFullInTheMiddleOfAFileLeavesNoPartOfItAndTheDataAlone) {
  const auto before = Files(m_dir.Path());
  // The medium's disk takes 40000 bytes: the first table fits, the second breaks off.
  testsupport::ScopedFullDisk full(KASSIOPA_FULL_DISK_SHIM, (m_media / "a").string(), 40000);
  const testsupport::ProgramResult backup = Backup();
  EXPECT_EQ(backup.exitCode, 1);
  EXPECT_NE(backup.err.find("Schreibfehler auf dem Zielmedium ( 28)"), std::string::npos)
      << backup.err;
  EXPECT_NE(backup.err.find("Sicherungskopie konnte nicht erstellt werden."), std::string::npos);
  // What lies on the medium is whole.
  for (const auto& [name, bytes] : Files(m_media / "a")) {
    EXPECT_EQ(bytes, testsupport::ReadWhole(*base::ResolveDataFile(name))) << name;
  }
  EXPECT_TRUE(Files(m_dir.Path()) == before);
}

TEST_F(CliBackupTest, TheDataDirectoryIsNeitherTargetNorSource) {
  const auto before = Files(m_dir.Path());
  EXPECT_EQ(Run({"backup", "--to", m_dir.Path().string()}).exitCode, 2);
  EXPECT_EQ(Run({"backup", "--to", "."}).exitCode, 2);
  EXPECT_EQ(Run({"restore", "--from", ".", "--password-file", (m_media / "pw").string()}).exitCode,
            2);
  EXPECT_TRUE(Files(m_dir.Path()) == before);
}

struct KilledAtMarker {};

void StopAtMarker(const char* phase) {
  if (std::string_view(phase) == "marked") throw KilledAtMarker{};
}

class AnswerAll : public safety::TMediaQuestions {
public:
  bool NoMedia(safety::MediaMode, const std::string&) override { return false; }
  bool NextMedia(safety::MediaMode, const std::string&) override { return true; }
  bool Cancelled() override { return false; }
};

TEST_F(CliBackupTest, ASwitchLeftHalfDoneStopsReadersAndIsFinishedByTheNextWriter) {
  ASSERT_EQ(Backup().exitCode, 0);
  const auto backedUp = Files(m_dir.Path());
  std::ofstream(m_dir.File("KONTO.DAT"), std::ios::trunc) << "anders";
  {
    // This process loads the backup and stops right after the point of no return.
    base::TStreamRegistry& registry = base::StreamRegistry();
    safety::RegisterSafetyTypes(registry);
    store::RegisterAccountTypes(registry);
    store::RegisterAgendaTypes(registry);
    safety::TFolderListMedia media({m_media / "a", m_media / "b"});
    AnswerAll questions;
    safety::TRestoreLoad load(media, questions);
    ASSERT_TRUE(load.Run());
    safety::SetRestorePhaseHook(&StopAtMarker);
    std::string error;
    EXPECT_THROW(safety::SwitchToRestored(&error), KilledAtMarker);
    safety::SetRestorePhaseHook(nullptr);
  }
  ASSERT_TRUE(fs::exists(m_dir.Path() / safety::kRestoreMarkerName));
  const testsupport::ProgramResult reader = Run({"balances"});
  EXPECT_EQ(reader.exitCode, 2);
  EXPECT_NE(reader.err.find("Sicherungskopie ist nicht abgeschlossen"), std::string::npos)
      << reader.err;
  const testsupport::ProgramResult writer = Run({"plan"});
  EXPECT_EQ(writer.exitCode, 0) << writer.err;
  EXPECT_FALSE(fs::exists(m_dir.Path() / safety::kRestoreMarkerName));
  EXPECT_FALSE(fs::exists(m_dir.Path() / "import.$$$"));
  EXPECT_EQ(testsupport::ReadWhole(m_dir.File("KONTO.DAT")), backedUp.at("KONTO.DAT"));
  EXPECT_EQ(Run({"check"}).exitCode, 0);
}

}  // namespace
