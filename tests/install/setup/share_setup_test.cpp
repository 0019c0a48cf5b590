#include "install/setup/share_setup.h"

#include <gtest/gtest.h>

#include "install/setup/setup_texts.h"
#include "platform/share_hook.h"
#include "setup_fixture.h"
#include "support/scripted_responder.h"

namespace {

namespace fs = std::filesystem;

using setuptest::ReadBytes;
using setuptest::WriteBytes;

class ShareMissing : public platform::ShareHook {
public:
  bool IsShareLoaded() override { return false; }
};

TEST(SharePathLineTest, FindsThePathWordButNotInsideAnotherWord) {
  struct Case {
    std::vector<std::string> lines;
    std::optional<std::size_t> line;
  };
  const Case cases[] = {
      {{"@ECHO OFF", "SET PATH=C:\\DOS", "WIN"}, 2},
      {{"CLASSPATH=C:\\JAVA", "path c:\\windows"}, 2},
      {{"SET CLASSPATH=X", "REM PATHS"}, std::nullopt},
      {{"PATH"}, 1},
      {{"MYPATH2=1"}, std::nullopt},
      {{}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(setup::FindPathLine(c.lines), c.line) << c.lines.size();
}

TEST(SharePathLineTest, TheLinesGoBeforeTheInsertLineOrAtTheEnd) {
  const std::vector<std::string> lines = {"A", "PATH C:\\DOS"};
  EXPECT_EQ(setup::WithShareLines(lines, 2, "SHARE.EXE"),
            (std::vector<std::string>{"A", "REM ****** RALO - Kassiopa ******", "SHARE.EXE",
                                      "REM ***", "PATH C:\\DOS"}));
  EXPECT_EQ(setup::WithShareLines(lines, 3, "SHARE.EXE"),
            (std::vector<std::string>{"A", "PATH C:\\DOS", "REM ****** RALO - Kassiopa ******",
                                      "SHARE.EXE", "REM ***"}));
}

class ShareSetupTest : public ::testing::Test {
protected:
  setuptest::Sandbox m_box;
  testsupport::ScriptedResponder m_responder;
};

TEST_F(ShareSetupTest, LoadedShareTouchesNothing) {
  WriteBytes(m_box.DriveC() / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  EXPECT_TRUE(setup::EnsureShare());
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
  EXPECT_FALSE(fs::exists(m_box.DriveC() / "AUTOEXEC.KS0"));
}

TEST_F(ShareSetupTest, AfterThePathLineGoesTheShareLineAndTheOriginalIsKept) {
  ShareMissing missing;
  platform::ScopedShareHook hook(&missing);
  const std::string original = "@ECHO OFF\r\nSET PATH=C:\\DOS;C:\\WINDOWS\r\nWIN\r\n";
  WriteBytes(m_box.DriveC() / "AUTOEXEC.BAT", original);
  m_responder.ExpectBox("RALO - Kassiopa", std::string(setup::kAutoexecPatched))
      .ExpectBox("RALO - Kassiopa", std::string(setup::kRestartNotice));
  EXPECT_TRUE(setup::EnsureShare());
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.KS0"), original);
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.BAT"),
            "@ECHO OFF\r\nSET PATH=C:\\DOS;C:\\WINDOWS\r\nREM ****** RALO - Kassiopa "
            "******\r\nSHARE.EXE\r\nREM ***\r\nWIN\r\n");
  EXPECT_EQ(m_responder.Shown()[0].icon, platform::BoxIcon::Exclamation);
}

TEST_F(ShareSetupTest, WithoutAPathLineTheFoundShareGoesFirst) {
  ShareMissing missing;
  platform::ScopedShareHook hook(&missing);
  WriteBytes(m_box.DriveC() / "AUTOEXEC.BAT", "WIN\r\n");
  WriteBytes(m_box.DriveD() / "DOS" / "SHARE.EXE", "MZ");
  m_responder.Answer(platform::IDOK).Answer(platform::IDOK);
  EXPECT_TRUE(setup::EnsureShare());
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.BAT"),
            "REM ****** RALO - Kassiopa ******\r\nD:\\DOS\\SHARE.EXE\r\nREM ***\r\nWIN\r\n");
}

TEST_F(ShareSetupTest, WithoutAutoexecOneIsMadeOnlyWhenShareIsFound) {
  ShareMissing missing;
  platform::ScopedShareHook hook(&missing);
  m_responder.ExpectBox("RALO - Kassiopa", std::string(setup::kShareMissing));
  EXPECT_FALSE(setup::EnsureShare());
  EXPECT_FALSE(fs::exists(m_box.DriveC() / "AUTOEXEC.BAT"));

  WriteBytes(m_box.DriveC() / "SHARE.EXE", "MZ");
  EXPECT_TRUE(setup::EnsureShare());
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.BAT"),
            "REM ****** RALO - Kassiopa ******\r\nC:\\SHARE.EXE\r\nREM ***\r\n");
}

TEST_F(ShareSetupTest, ABackupThatCannotBeWrittenLeavesAutoexecAsItWas) {
  ShareMissing missing;
  platform::ScopedShareHook hook(&missing);
  WriteBytes(m_box.DriveC() / "AUTOEXEC.BAT", "PATH C:\\DOS\r\n");
  fs::create_directories(m_box.DriveC() / "AUTOEXEC.KS0");  // a folder where the backup goes
  m_responder.ExpectBox("RALO - Kassiopa", std::string(setup::kAutoexecFileError));
  EXPECT_FALSE(setup::EnsureShare());
  EXPECT_EQ(ReadBytes(m_box.DriveC() / "AUTOEXEC.BAT"), "PATH C:\\DOS\r\n");
}

}  // namespace
