#include "safety/startup_check.h"

#include <gtest/gtest.h>

#include "safety/backup_file_sets.h"
#include "safety/backup_fixture.h"
#include "safety/backup_messages.h"

namespace safetytest {
namespace {

class StartupCheckTest : public BackupTest {
protected:
  void SetUp() override {
    for (std::string_view name : safety::kStartDataFiles) dir.WriteFile(name, "x");
    for (std::string_view name : safety::kStartProgramFiles) dir.WriteFile(name, "x");
  }
  std::vector<std::string> log;
  int restores = 0;
  bool Run() {
    return safety::RunStartupCheck([this] { ++restores; },
                                   [this](const std::string& line) { log.push_back(line); });
  }
};

TEST_F(StartupCheckTest, ACompleteDataSetShowsNothing) {
  testsupport::ScriptedResponder boxes;
  EXPECT_TRUE(Run());
  EXPECT_TRUE(boxes.Shown().empty());
  EXPECT_EQ(restores, 0);
}

TEST_F(StartupCheckTest, AMissingProgramFileEndsTheStart) {
  std::filesystem::remove(dir.File("helplist.dat"));
  std::filesystem::remove(dir.File("KONTO.DAT"));
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kStartupCheckCaption, safety::kProgramFilesMissingText);
  EXPECT_FALSE(Run());
  EXPECT_EQ(restores, 0);
}

TEST_F(StartupCheckTest, MissingDataFilesOfferTheRestoreAndGoOnOnlyWhenItBroughtThem) {
  std::filesystem::remove(dir.File("BUCH.DB"));
  {
    testsupport::ScriptedResponder boxes;
    boxes.ExpectBox(safety::kStartupCheckCaption, safety::kDataFilesMissingText);
    EXPECT_FALSE(Run());
    EXPECT_EQ(restores, 1);
  }
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kStartupCheckCaption, safety::kDataFilesMissingText);
  EXPECT_TRUE(safety::RunStartupCheck([this] { dir.WriteFile("BUCH.DB", "x"); }, {}));
}

TEST_F(StartupCheckTest, AStaleStagingFolderIsClearedAndLogged) {
  std::filesystem::create_directories(dir.Path() / "import.$$$");
  testsupport::ScriptedResponder boxes;
  EXPECT_TRUE(Run());
  EXPECT_EQ(log, (std::vector<std::string>{"Restore: verworfen import.$$$"}));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "import.$$$"));
}

}  // namespace
}  // namespace safetytest
