#include "safety/backup_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "safety/backup_fixture.h"
#include "safety/backup_messages.h"

namespace safetytest {
namespace {

std::vector<std::string> Names(const std::vector<safety::BackupEntry>& list) {
  std::vector<std::string> names;
  for (const safety::BackupEntry& e : list) names.push_back(e.name);
  return names;
}

std::uint64_t FolderBytes(const std::filesystem::path& folder) {
  std::uint64_t total = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) total += entry.file_size();
  return total;
}

using BackupListTest = BackupTest;

TEST_F(BackupListTest, TanAndOptionalFilesFirstThenDataFilesLargestFirst) {
  // Sizes in 1024-byte steps: BUCH 5, ADR and FRIST 3 each (FRIST is inserted later and
  // so stands before ADR), KONTO 2, the rest 1; FSA.DAT missing (an empty file later).
  const std::map<std::string, std::size_t> sizes = {
      {"BUCH.DB", 5000},   {"ADR.DB", 3000},     {"FRIST.DB", 2100}, {"KAT.DB", 10},
      {"KONTO.DAT", 2000}, {"Btx_Konf.DAT", 10}, {"KRE.DAT", 10},    {"TRANS.DAT", 10},
      {"SACH.DAT", 10},    {"KASSIOPA.GRP", 900}};
  for (const auto& [name, size] : sizes) dir.WriteFile(name, std::string(size, 'x'));
  std::filesystem::create_directories(dir.Path() / "KTO_TAN");
  dir.WriteFile("KTO_TAN/KONTOTAN.002", "t");
  dir.WriteFile("tree.dat", "t");

  std::size_t head = 0;
  const std::vector<safety::BackupEntry> list = safety::BuildBackupList(&head);
  EXPECT_EQ(head, 2u);
  EXPECT_EQ(Names(list),
            (std::vector<std::string>{"kontotan.002", "tree.dat", "BUCH.DB", "FRIST.db", "ADR.DB",
                                      "KONTO.DAT", "KASSIOPA.GRP", "SACH.dat", "Trans.Dat",
                                      "KRE.DAT", "Btx_Konf.DAT", "KAT.DB", "FSA.DAT"}));
  EXPECT_TRUE(list.back().path.empty()) << "a data file that does not exist is written empty";
}

class BackupRunTest : public BackupTest {
protected:
  void SetUp() override { MakeDataSet(300); }
};

TEST_F(BackupRunTest, SpansMediaEachFileWholeAndNoMediumOverItsCapacity) {
  const auto m1 = Medium("m1"), m2 = Medium("m2"), m3 = Medium("m3"), m4 = Medium("m4");
  MapDrive('A', m1, "120K");
  MapDrive('B', m2, "120K");
  MapDrive('C', m3, "120K");
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kBackupDoneText);
  safety::TFolderListMedia media({m1, m2, m3, m4});
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true, true, true};
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  ASSERT_TRUE(run.Run());

  EXPECT_EQ(run.Placements().size(), 11u + 2u);  // the data files, a TAN file, bb.dat
  std::set<std::size_t> used;
  for (const safety::BackupPlacement& p : run.Placements()) {
    used.insert(p.medium);
    const std::filesystem::path source = p.name == "kontotan.001" ? dir.File("KTO_TAN/kontotan.001")
                                                                  : *base::ResolveDataFile(p.name);
    std::ifstream in(source, std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(in), {});
    std::ifstream copy(p.target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), original) << p.name;
  }
  EXPECT_GE(used.size(), 2u) << "the data set is larger than one medium";
  for (const auto& folder : {m1, m2, m3}) EXPECT_LE(FolderBytes(folder), 120u * 1024u);
}

TEST_F(BackupRunTest, AFileLargerThanAnEmptyMediumAsksForTheNextUntilCancelled) {
  const auto m1 = Medium("m1");
  MapDrive('A', m1, "8K");
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kBackupFailedText);
  safety::TDriveMedia media('A');
  ScriptedMediaQuestions questions;
  questions.nextMedia = {true, true, false};
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(questions.asked,
            (std::vector<std::string>{"NextMedia 4 A:", "NextMedia 4 A:", "NextMedia 4 A:"}));
  // What fits went on the medium; the tables (28 KB and more) never do.
  const std::vector<std::string> left = Names(run.Remaining());
  for (const char* table : {"ADR.DB", "BUCH.DB", "FRIST.db", "KAT.DB"}) {
    EXPECT_NE(std::find(left.begin(), left.end(), table), left.end()) << table;
  }
}

TEST_F(BackupRunTest, AMediumRemovedDuringTheRunAsksForOneAndCancelFails) {
  const auto m1 = Medium("m1");
  MapDrive('A', m1, "1440K");
  const auto before = Snapshot(dir.Path());
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kBackupFailedText);
  safety::TDriveMedia media('A');
  ScriptedMediaQuestions questions;
  questions.afterCopy = [&](const std::string&) { std::filesystem::remove_all(m1); };
  questions.noMedia = {false};
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(questions.asked, (std::vector<std::string>{"NoMedia 4 A:"}));
  EXPECT_EQ(questions.copied.size(), 1u);
  EXPECT_TRUE(Snapshot(dir.Path()) == before);
}

TEST_F(BackupRunTest, TheDataDirectoryAsTargetIsRefusedAndNothingIsWritten) {
  const auto before = Snapshot(dir.Path());
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::kBackupFailedText);
  safety::TFolderListMedia media({dir.Path()});
  ScriptedMediaQuestions questions;
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(questions.copied.empty());
  EXPECT_TRUE(Snapshot(dir.Path()) == before);
  EXPECT_TRUE(safety::IsDataDirectory(dir.Path() / "." / "import.$$$"));
}

TEST_F(BackupRunTest, AWriteErrorNamesItsCauseAndLeavesNoPartOfTheFile) {
  const auto m1 = Medium("m1");
  // A folder where the first file would go: its target cannot be created.
  std::filesystem::create_directories(m1 / "kontotan.001");
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kHintCaption, safety::TargetWriteErrorText(EISDIR));
  boxes.ExpectBox(safety::kHintCaption, safety::kBackupFailedText);
  safety::TFolderListMedia media({m1});
  ScriptedMediaQuestions questions;
  safety::TBackupRun run(safety::BuildBackupList(), media, questions);
  EXPECT_FALSE(run.Run());
  EXPECT_EQ(safety::TargetWriteErrorText(EISDIR),
            "Schreibfehler auf dem Zielmedium ( 21). Es ist möglicherweise schreibgeschützt.");
}

}  // namespace
}  // namespace safetytest
