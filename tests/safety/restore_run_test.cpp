#include "safety/restore_run.h"

#include <gtest/gtest.h>

#include <fstream>

#include "safety/backup_fixture.h"
#include "safety/backup_login.h"
#include "safety/backup_messages.h"
#include "safety/backup_run.h"
#include "safety/restore_switch.h"
#include "store/database.h"

namespace safetytest {
namespace {

namespace fs = std::filesystem;

// A backup of a data set (seed 7, 300 bookings) on two media, then the data directory
// changed to another data set (seed 8, 50 bookings): a restore must bring back the first
// whole, or leave the second whole.
class RestoreTest : public BackupTest {
protected:
  void SetUp() override {
    MakeDataSet(300, 7);
    m1 = Medium("m1");
    m2 = Medium("m2");
    MapDrive('A', m1, "150K");
    {
      testsupport::ScriptedResponder boxes;
      boxes.Answer(platform::IDOK);
      safety::TFolderListMedia media({m1, m2});
      ScriptedMediaQuestions questions;
      questions.nextMedia = {true, true};
      safety::TBackupRun run(safety::BuildBackupList(), media, questions);
      ASSERT_TRUE(run.Run());
      ASSERT_EQ(questions.nextMedia.size(), 1u) << "the backup fills two media";
    }
    backedUp = Snapshot(dir.Path());
    for (const fs::path& p : {dir.Path() / "KTO_TAN", dir.Path() / "bb.dat"}) fs::remove_all(p);
    for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove_all(e.path());
    MakeDataSet(50, 8);
    dir.WriteFile("KTO_TAN/kontotan.999", "nicht in der Sicherung");
    dir.WriteFile("tree.dat", "nicht in der Sicherung");
    current = Snapshot(dir.Path());
    ASSERT_NE(current, backedUp);
  }

  // What the data directory holds, without what only the start adds.
  std::map<std::string, std::string> DataSet() { return Snapshot(dir.Path()); }

  bool Load(ScriptedMediaQuestions& questions, std::vector<fs::path> folders) {
    safety::TFolderListMedia media(std::move(folders));
    safety::TRestoreLoad load(media, questions);
    return load.Run();
  }

  void ExpectOpens() {
    store::TDatabaseOptions options;
    options.directory = dir.Path();
    store::TStartupReport report;
    EXPECT_NE(store::TDatabase::Start(options, &report), nullptr) << report.detail;
  }

  fs::path m1, m2;
  std::map<std::string, std::string> backedUp, current;
};

TEST_F(RestoreTest, LoadsFromSeveralMediaAndSwitchesToTheBackupWhole) {
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true};
  ASSERT_TRUE(Load(questions, {m1, m2}));
  EXPECT_EQ(questions.asked, (std::vector<std::string>{"NextMedia 5 " + m1.string()}));
  ASSERT_TRUE(safety::StagedLoginMatches("anna", "geheim"));
  std::string error;
  ASSERT_EQ(safety::SwitchToRestored(&error), safety::SwitchOutcome::kRestored) << error;
  // The TAN file and tree.dat that the backup did not hold are gone, its own are back.
  EXPECT_TRUE(DataSet() == backedUp);
  EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
  EXPECT_FALSE(fs::exists(dir.Path() / safety::kRestoreMarkerName));
  ExpectOpens();
}

TEST_F(RestoreTest, AMissingFileAsksForTheNextMediumAndCancelChangesNothing) {
  fs::remove(m1 / "KONTO.DAT");
  fs::remove(m2 / "KONTO.DAT");
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kRestoreIncompleteText);
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true, false};
  safety::TFolderListMedia media({m1, m2});
  safety::TRestoreLoad load(media, questions);
  EXPECT_FALSE(load.Run());
  EXPECT_EQ(load.Missing(), (std::vector<std::string>{"KONTO.DAT"}));
  EXPECT_EQ(questions.asked.size(), 2u);
  EXPECT_TRUE(DataSet() == current);
  EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
}

TEST_F(RestoreTest, AMediumRemovedWhileItIsReadChangesNothing) {
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kMediumReadErrorText)
      .ExpectBox(safety::kHintCaption, safety::kRestoreIncompleteText);
  ScriptedMediaQuestions questions;
  questions.afterCopy = [&](const std::string&) { fs::remove_all(m1); };
  safety::TFolderListMedia media({m1, m2});
  safety::TRestoreLoad load(media, questions);
  EXPECT_FALSE(load.Run());
  EXPECT_EQ(questions.copied.size(), 1u);
  EXPECT_TRUE(DataSet() == current);
  EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
}

TEST_F(RestoreTest, ADamagedFileIsRefusedBeforeItReplacesAnything) {
  struct Case {
    const char* name;
    const char* damage;
  } cases[] = {{"BUCH.DB", "kein SQLite"}, {"KONTO.DAT", "\x01\x02"}, {"KASSIOPA.GRP", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = fs::exists(m1 / c.name) ? m1 / c.name : m2 / c.name;
    const std::string kept = [&] {
      std::ifstream in(file, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    {
      std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
      out.write(c.damage, static_cast<std::streamsize>(std::string_view(c.damage).size()));
      if (std::string_view(c.damage).empty()) fs::resize_file(file, 0);
    }
    testsupport::ScriptedResponder boxes;
    boxes.Answer(platform::IDOK);
    ScriptedMediaQuestions questions;
    questions.nextMedia = {true};
    EXPECT_FALSE(Load(questions, {m1, m2}));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.find(c.name), std::string::npos) << boxes.Shown()[0].text;
    EXPECT_NE(boxes.Shown()[0].text.find("unverändert"), std::string::npos);
    EXPECT_TRUE(DataSet() == current);
    EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << kept;
  }
}

TEST_F(RestoreTest, AWrongPasswordKeepsTheDataSetAndTheRecordInMemory) {
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true};
  ASSERT_TRUE(Load(questions, {m1, m2}));
  std::string owner;
  EXPECT_EQ(safety::StagedLogin(&owner), safety::StagedLoginKind::kProtected);
  EXPECT_EQ(owner, "anna");
  EXPECT_FALSE(safety::StagedLoginMatches("anna", "falsch"));
  EXPECT_FALSE(safety::StagedLoginMatches("berta", "geheim"));
  EXPECT_TRUE(safety::RemoveStagingFolder());
  EXPECT_TRUE(DataSet() == current);
}

TEST_F(RestoreTest, LinksAndStrangeNamesOnAMediumAreNotFollowed) {
  // A link named like a data file leads out of the medium: it is passed over, so the
  // backup lacks that file (the real one is moved aside).
  const fs::path outside = MediaRoot() / "fremd.dat";
  std::ofstream(outside) << "fremde Daten";
  for (const fs::path& medium : {m1, m2}) {
    if (fs::exists(medium / "KONTO.DAT")) fs::rename(medium / "KONTO.DAT", MediaRoot() / "weg");
  }
  fs::create_symlink(outside, m1 / "KONTO.DAT");
  std::ofstream(m1 / "zeile\nneu") << "x";
  fs::create_directories(m1 / "ordner");

  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kRestoreIncompleteText);
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true, false};
  safety::TFolderListMedia media({m1, m2});
  safety::TRestoreLoad load(media, questions);
  EXPECT_FALSE(load.Run());
  EXPECT_EQ(load.Missing(), (std::vector<std::string>{"KONTO.DAT"}));
  for (const std::string& name : load.Staged()) {
    EXPECT_NE(name, "zeile\nneu");
    EXPECT_NE(name, "ordner");
  }
  EXPECT_TRUE(DataSet() == current);

  EXPECT_FALSE(safety::StagingName("..").has_value());
  EXPECT_FALSE(safety::StagingName("a/b").has_value());
  EXPECT_FALSE(safety::StagingName("a\\b").has_value());
  EXPECT_EQ(safety::StagingName("trans.dat"), "Trans.Dat");
  EXPECT_EQ(safety::StagingName("KontoTan.003"), "kontotan.003");
}

TEST_F(RestoreTest, AStaleStagingFolderAndADraftMarkerAreClearedAtTheStart) {
  fs::create_directories(dir.Path() / "import.$$$");
  dir.WriteFile("import.$$$/KONTO.DAT", "alt");
  dir.WriteFile(safety::kRestoreMarkerDraftName, "KASSIOPA-RESTORE 1\nM\tKONTO.DAT\tKON");
  EXPECT_EQ(safety::SettleRestoreAtStart(), "Restore: verworfen import.$$$");
  EXPECT_TRUE(DataSet() == current);
  EXPECT_EQ(safety::SettleRestoreAtStart(), "");
}

TEST_F(RestoreTest, AStagingFolderThatIsALinkIsRemovedNotFollowed) {
  const fs::path elsewhere = Medium("woanders");
  std::ofstream(elsewhere / "wichtig.txt") << "bleibt";
  fs::create_directory_symlink(elsewhere, dir.Path() / "import.$$$");
  EXPECT_TRUE(safety::RemoveStagingFolder());
  EXPECT_TRUE(fs::exists(elsewhere / "wichtig.txt"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir.Path() / "import.$$$")));
}

}  // namespace
}  // namespace safetytest
