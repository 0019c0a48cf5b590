// The installer's main window driven through its control ids, and the program
// kassiopa-setup without a window.

#include <QPushButton>

#include <gtest/gtest.h>

#include "install/setup/installer.h"
#include "install/setup/media_builder.h"
#include "install/setup/menu_group.h"
#include "install/setup/run_tool.h"
#include "install/setup/setup_fixture.h"
#include "install/setup/setup_texts.h"
#include "install/ui/setup_window.h"
#include "safety/user_file.h"
#include "support/scripted_responder.h"

namespace {

namespace fs = std::filesystem;
using setuptest::ReadBytes;
using setuptest::WriteBytes;

const fs::path kDelivered = fs::path(KASSIOPA_BINARY_DIR) / "delivered-data";

class SetupWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (setup::RunTool({"mscompress", "-V"}) < 0) GTEST_SKIP() << "mscompress is not installed";
    const fs::path sources = m_box.Root() / "sources";
    WriteBytes(sources / "kassiopa",
               "\x7f"
               "ELF program");
    WriteBytes(sources / "KASSIOPA.GRP", ReadBytes(kDelivered / "KASSIOPA.GRP"));
    std::vector<setup::MediaFile> files(2);
    files[0].source = sources / "kassiopa";
    files[0].name = "kassiopa";
    files[1].source = sources / "KASSIOPA.GRP";
    files[1].name = "KASSIOPA.GRP";
    files[1].dataFile = true;
    setup::MediaLayout layout;
    layout.target = (m_box.Root() / "ziel").string();
    layout.mainProgram = "kassiopa";
    layout.title = "RALO - Kassiopa";
    ASSERT_TRUE(setup::BuildMedia(layout, files, Media()).ok);
  }

  fs::path Media() const { return m_box.Root() / "media"; }
  void Click(qtplatform::TDialog& dialog, int id) { dialog.ControlAs<QPushButton>(id)->click(); }

  setuptest::Sandbox m_box;
  testsupport::ScriptedResponder m_responder;
  setup::Installer m_installer;
};

TEST_F(SetupWindowTest, ShowsTheScriptsFoldersAndInstallsOnOk) {
  ASSERT_TRUE(m_installer.Start(Media() / "disk1"));
  setupui::TSetupWindow window(nullptr, m_installer);
  window.open();
  EXPECT_EQ(window.windowTitle().toStdString(), "RALO - Kassiopa");
  EXPECT_FALSE(window.windowIcon().isNull());
  EXPECT_EQ(window.Text(setupui::kTitleField), "RALO - Kassiopa");
  EXPECT_EQ(window.Text(setupui::kSourceField), (Media() / "disk1").string());
  EXPECT_EQ(window.Text(setupui::kTargetField), (m_box.Root() / "ziel").string());

  window.SetText(setupui::kOwnerField, "Erika Mustermann");
  window.SetText(setupui::kAddressField, "Heidestraße 17, 51147 Köln");
  Click(window, platform::IDOK);
  EXPECT_EQ(window.result(), platform::IDOK);
  EXPECT_EQ(window.LastResult(), setup::InstallResult::kInstalled);
  safety::UserRecord record;
  ASSERT_EQ(safety::LoadUserFile((m_box.Root() / "ziel").string(), record),
            base::StreamStatus::kOk);
  EXPECT_EQ(record.OwnerName, "Erika Mustermann");
  EXPECT_EQ(record.OwnerAddress, "Heidestraße 17, 51147 Köln");
}

TEST_F(SetupWindowTest, AFailedCopyPutsTheFirstFoldersBackAndStaysOpen) {
  ASSERT_TRUE(m_installer.Start(Media() / "disk1"));
  fs::remove(Media() / "disk1" / "kassiopa");
  setupui::TSetupWindow window(nullptr, m_installer);
  window.open();
  window.SetText(setupui::kTargetField, (m_box.Root() / "anderswo").string());
  m_responder.ExpectBox("RALO - Kassiopa", std::string(setup::kFileNotFound));
  Click(window, platform::IDOK);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.LastResult(), setup::InstallResult::kCopyFailed);
  EXPECT_EQ(window.Text(setupui::kTargetField), (m_box.Root() / "ziel").string());
  EXPECT_EQ(window.Text(setupui::kSourceField), (Media() / "disk1").string());
  EXPECT_FALSE(fs::exists(m_box.Root() / "anderswo" / "KASSIOPA.GRP"));
  Click(window, platform::IDCANCEL);
  EXPECT_EQ(window.result(), platform::IDCANCEL);
}

TEST_F(SetupWindowTest, WithoutAScriptTheFieldsStayEmptyAndOkDoesNothing) {
  fs::remove(Media() / "disk1" / "DAT.LST");
  EXPECT_FALSE(m_installer.Start(Media() / "disk1"));
  setupui::TSetupWindow window(nullptr, m_installer);
  window.open();
  EXPECT_EQ(window.Text(setupui::kSourceField), "");
  EXPECT_EQ(window.Text(setupui::kTargetField), "");
  Click(window, platform::IDOK);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(fs::exists(m_box.Root() / "ziel"));
}

TEST_F(SetupWindowTest, TheProgramInstallsWithoutAWindowAndRefusesHalfOptions) {
  const std::string program = KASSIOPA_SETUP_PROGRAM;
  const std::string target = (m_box.Root() / "ohne fenster").string();
  const std::string source = (Media() / "disk1").string();
  EXPECT_EQ(setup::RunTool({program, "--target", target, "--source", source}), 2);
  EXPECT_EQ(setup::RunTool({program, "--yes", "--source", source}), 2);
  EXPECT_EQ(setup::RunTool({program, "--target", target, "--unbekannt"}), 2);
  EXPECT_FALSE(fs::exists(target));

  ASSERT_EQ(setup::RunTool({program, "--target", target, "--source", source, "--owner",
                            "Max Muster", "--address", "Weg 1, 10115 Berlin", "--yes"}),
            0);
  safety::UserRecord record;
  ASSERT_EQ(safety::LoadUserFile(target, record), base::StreamStatus::kOk);
  EXPECT_EQ(record.OwnerName, "Max Muster");
  EXPECT_EQ(ReadBytes(fs::path(target) / "kassiopa"),
            "\x7f"
            "ELF program");
  EXPECT_FALSE(
      setup::MenuGroup(setup::MenuFolders::FromEnvironment()).Entries("RALO - Kassiopa").empty());

  // Again over it: --yes keeps the data; a user file that cannot be read is left as it
  // is, and the run says so (exit 1).
  WriteBytes(fs::path(target) / "KASSIOPA.GRP", "meine Daten");
  EXPECT_EQ(setup::RunTool({program, "--target", target, "--source", source, "--yes"}), 1);
  EXPECT_EQ(ReadBytes(fs::path(target) / "KASSIOPA.GRP"), "meine Daten");

  // A missing medium: nothing changed, exit 2.
  EXPECT_EQ(setup::RunTool({program, "--target", target, "--source",
                            (m_box.Root() / "keine").string(), "--yes"}),
            2);
}

// A rename that fails while the new files go into place (injected with strace) puts
// back the files already replaced: the installation stays as it was, file by file.
TEST_F(SetupWindowTest, AFailingRenameLeavesTheInstallationAsItWas) {
  if (setup::RunTool({"strace", "-V"}) != 0) GTEST_SKIP() << "strace is not installed";
  const std::string program = KASSIOPA_SETUP_PROGRAM;
  const std::string target = (m_box.Root() / "ziel").string();
  const std::string source = (Media() / "disk1").string();
  ASSERT_EQ(
      setup::RunTool({program, "--target", target, "--source", source, "--owner", "Max", "--yes"}),
      0);
  // A newer program on the media.
  WriteBytes(m_box.Root() / "sources" / "kassiopa",
             "\x7f"
             "ELF newer program");
  setup::MediaLayout layout;
  layout.target = target;
  layout.mainProgram = "kassiopa";
  layout.title = "RALO - Kassiopa";
  std::vector<setup::MediaFile> files(2);
  files[0].source = m_box.Root() / "sources" / "kassiopa";
  files[0].name = "kassiopa";
  files[1].source = m_box.Root() / "sources" / "KASSIOPA.GRP";
  files[1].name = "KASSIOPA.GRP";
  ASSERT_TRUE(setup::BuildMedia(layout, files, Media()).ok);
  const auto before = setuptest::Tree(target);

  // Renames: DAT.LST at the start, two files into the staging folder, then per file
  // the old one aside and the new one in: the 5th puts the first new file in, the 7th
  // the second, after the first was replaced already.
  for (const char* when : {"4", "5", "7"}) {
    SCOPED_TRACE(when);
    EXPECT_EQ(
        setup::RunTool({"strace", "-f", "-o", "/dev/null", "-e",
                        std::string("inject=rename,renameat,renameat2:error=EIO:when=") + when,
                        program, "--target", target, "--source", source, "--yes"}),
        2);
    EXPECT_EQ(setuptest::Tree(target), before);
  }
}

}  // namespace
