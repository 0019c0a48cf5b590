// The dialogs of backup, restore and package import driven through their control ids:
// the media questions, the login against the backup and the boxes answered by the
// scripted responder.

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "qtplatform/dialog_resources.h"
#include "qtplatform/qt_responder.h"
#include "safety/backup_fixture.h"
#include "safety/backup_messages.h"
#include "safety/backup_run.h"
#include "safety/data_set_closing.h"
#include "safety/password_dialog_logic.h"
#include "safety/ui/backup_ui.h"
#include "safety/ui/export_dialog.h"
#include "safety/ui/import_dialog.h"
#include "safety/ui/media_box.h"
#include "safety/ui/package_dialogs.h"

namespace safetyui {
namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedResponder;

class BackupDialogsTest : public safetytest::BackupTest {
protected:
  BackupDialogsTest() {
    safety::DataSetClosingHooks().close = [this] { ++closed; };
    safety::DataSetClosingHooks().reopen = [this] { ++reopened; };
  }
  ~BackupDialogsTest() override { safety::DataSetClosingHooks() = {}; }
  void Click(qtplatform::TDialog& dialog, int id) { dialog.ControlAs<QPushButton>(id)->click(); }

  int closed = 0;
  int reopened = 0;
};

TEST_F(BackupDialogsTest, TheDialogsAreRegisteredByName) {
  RegisterBackupDialogs();
  for (const char* name : {"ExportDialog", "ImportDialog", "PfadWählen", "NoMedia", "NextMedia",
                           "Datei_auswählen", "Pfad_auswählen"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(qtplatform::FindDialogResource(name), nullptr);
  }
  for (const char* name : {"ImportDialog", "NoMedia", "NextMedia", "Pfad_auswählen"}) {
    EXPECT_TRUE(qtplatform::HasDialogRunner(name)) << name;
  }
}

TEST_F(BackupDialogsTest, TheMediaBoxesShowTheTextsOfTheirMode) {
  TMediaBox box(nullptr, MediaBoxKind::kNextMedia, safety::MediaMode::kRead, "A:");
  box.open();
  EXPECT_EQ(box.windowTitle().toStdString(), "Hinweis");
  EXPECT_EQ(box.Text(101), "Das Sicherungsmedium  wurde vollständig eingelesen.");
  EXPECT_EQ(box.Text(102), "Bitte legen Sie eine weiteres Medium Ihrer Sicherung");
  EXPECT_EQ(box.Text(100), "A:");
  EXPECT_EQ(box.Text(104), "und betätigen Sie den Ok - Schalter.");
  TMediaBox none(nullptr, MediaBoxKind::kNoMedia, safety::MediaMode::kWrite, "B:");
  none.open();
  EXPECT_EQ(none.windowTitle().toStdString(), "Fehler");
  EXPECT_EQ(none.Text(101), "Sie haben kein (oder eine nicht formatiertes) Medium eingelegt.");
}

TEST_F(BackupDialogsTest, ABackupOverTwoDiskettesEndsWithOkAfterBeenden) {
  MakeDataSet(300);
  const fs::path a = Medium("a"), full = Medium("voll");
  MapDrive('A', a, "100K");
  ScriptedResponder responder;
  // The user takes the full diskette out and puts an empty one in.
  responder.ExpectDialog("NextMedia", platform::IDOK, [&](platform::DialogRequest& r) {
    auto* data = dynamic_cast<MediaBoxData*>(r.data);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->drive, "A:");
    EXPECT_EQ(data->mode, safety::MediaMode::kWrite);
    for (const auto& e : fs::directory_iterator(a))
      fs::rename(e.path(), full / e.path().filename());
  });
  responder.ExpectBox(safety::kHintCaption, safety::kBackupDoneText);

  TExportDialog dialog(nullptr);
  dialog.open();
  EXPECT_FALSE(dialog.Control(182)->isEnabled());
  EXPECT_FALSE(dialog.Control(2)->isEnabled());
  EXPECT_EQ(dialog.Count(102), 13);
  dialog.SetChosenPath(a);
  dialog.Enable(182);
  Click(dialog, 182);
  EXPECT_TRUE(dialog.Completed());
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(dialog.Control(102)->isHidden());
  EXPECT_FALSE(dialog.Control(2)->isEnabled());
  EXPECT_TRUE(dialog.Control(109)->isEnabled());
  Click(dialog, 109);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(reopened, 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(a), {}) +
                std::distance(fs::directory_iterator(full), {}),
            13);
}

TEST_F(BackupDialogsTest, BeendenWithoutACompleteBackupEndsWithCancel) {
  MakeDataSet(20);
  const fs::path a = Medium("a");
  MapDrive('A', a, "8K");
  ScriptedResponder responder;
  responder.ExpectDialog("NextMedia", platform::IDCANCEL);
  responder.ExpectBox(safety::kHintCaption, safety::kBackupFailedText);
  TExportDialog dialog(nullptr);
  dialog.open();
  dialog.SetChosenPath(a);
  dialog.Enable(182);
  Click(dialog, 182);
  EXPECT_FALSE(dialog.Completed());
  Click(dialog, 109);
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
  EXPECT_EQ(reopened, 1);
}

class RestoreDialogTest : public BackupDialogsTest {
protected:
  void SetUp() override {
    MakeDataSet(100, 7);
    a = Medium("a");
    MapDrive('A', a, "");
    {
      ScriptedResponder quiet;
      quiet.Answer(platform::IDOK);
      safety::TDriveMedia media('A');
      safetytest::ScriptedMediaQuestions questions;
      ASSERT_TRUE(safety::TBackupRun(safety::BuildBackupList(), media, questions).Run());
    }
    backedUp = safetytest::Snapshot(dir.Path());
    dir.WriteFile("tree.dat", "nach der Sicherung");
    current = safetytest::Snapshot(dir.Path());
  }
  fs::path a;
  std::map<std::string, std::string> backedUp, current;
};

TEST_F(RestoreDialogTest, LoadedConfirmedAndLoggedInTheBackupBecomesTheDataSet) {
  ScriptedResponder responder;
  responder.ExpectBox(safety::kQuestionCaption, safety::kRestoreLoadedQuestion, platform::IDYES);
  responder.ExpectDialog("Password_Dlg", platform::IDOK, [](platform::DialogRequest& r) {
    auto* dialog = dynamic_cast<safety::PasswordDialogData*>(r.data);
    ASSERT_NE(dialog, nullptr);
    dialog->logic.Setup();
    testsupport::MapFields fields;
    fields.texts = {{safety::kPasswordNameField, "anna"}, {safety::kPasswordField, "geheim"}};
    EXPECT_EQ(dialog->logic.Ok(fields), safety::PasswordOkResult::Accepted);
  });
  responder.ExpectBox(safety::kHintCaption, safety::kRestoreEffectiveText);
  TImportDialog dialog(nullptr, false);
  dialog.open();
  EXPECT_EQ(dialog.Count(102), 11);
  dialog.SetChosenPath(a);
  dialog.Enable(183);
  Click(dialog, 183);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(reopened, 1);
  EXPECT_TRUE(safetytest::Snapshot(dir.Path()) == backedUp);
  EXPECT_EQ(safety::CurrentUserName(), "anna");
}

TEST_F(RestoreDialogTest, DecliningLeavesTheDataSetAndRemovesTheStagingFolder) {
  ScriptedResponder responder;
  responder.ExpectBox(safety::kQuestionCaption, safety::kRestoreLoadedQuestion, platform::IDNO);
  responder.ExpectBox(safety::kHintCaption, safety::kRestoreNotEffectiveText);
  TImportDialog dialog(nullptr, false);
  dialog.open();
  dialog.SetChosenPath(a);
  dialog.Enable(183);
  Click(dialog, 183);
  EXPECT_TRUE(safetytest::Snapshot(dir.Path()) == current);
  EXPECT_FALSE(fs::exists(dir.Path() / "import.$$$"));
  EXPECT_TRUE(dialog.Control(109)->isEnabled());
  Click(dialog, 109);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(reopened, 1);
}

class RecordingStarter : public platform::ProgramStarter {
public:
  platform::ProgramId Start(const platform::StartRequest& request) override {
    started.push_back(request.arguments);
    return 7;
  }
  bool IsRunning(platform::ProgramId) const override { return polls-- > 0; }
  std::vector<std::vector<std::string>> started;
  mutable int polls = 2;
};

TEST_F(BackupDialogsTest, APackageImportAnimatesUntilTheScriptHasEnded) {
  fs::create_directories(dir.Path() / "tsw");
  dir.WriteFile("tsw/ks1.exe", "p");
  dir.WriteFile("import.bat", "#!/bin/sh\n");
  ::chmod(dir.File("import.bat").c_str(), 0755);
  RecordingStarter starter;
  platform::ProgramStarter* previous = platform::SetProgramStarter(&starter);
  ScriptedResponder responder;
  responder.ExpectDialog("Pfad_auswählen", platform::IDOK, [](platform::DialogRequest& r) {
    dynamic_cast<PackageSourceData*>(r.data)->choice = safety::PackageSource::kTelesoftware;
  });
  TPackageDialog dialog(nullptr);
  dialog.open();
  EXPECT_FALSE(dialog.Control(183)->isEnabled());
  Click(dialog, 180);
  ASSERT_EQ(dialog.Count(102), 1);
  dialog.SetCurSel(102, 0);
  Click(dialog, 183);
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0][0], "ks1.exe");
  EXPECT_TRUE(dialog.Control(183)->isHidden());
  EXPECT_FALSE(dialog.Control(109)->isEnabled());
  EXPECT_FALSE(dialog.Control(501)->isHidden());
  dialog.Poll();
  EXPECT_TRUE(dialog.Control(501)->isHidden());
  EXPECT_FALSE(dialog.Control(502)->isHidden());
  dialog.Poll();
  dialog.Poll();  // the script has ended
  for (int id = 501; id <= 506; ++id) EXPECT_TRUE(dialog.Control(id)->isHidden()) << id;
  EXPECT_FALSE(dialog.Control(183)->isHidden());
  EXPECT_TRUE(dialog.Control(109)->isEnabled());
  EXPECT_FALSE(dialog.Control(102)->isEnabled()) << "the last package was imported";
  platform::SetProgramStarter(previous);
}

TEST_F(BackupDialogsTest, TheSourceDialogOffersOnlyWhatExists) {
  MapDrive('A', Medium("a"), "");
  TPackageSourceDialog dialog(nullptr, safety::PackageSource::kDriveB);
  dialog.open();
  EXPECT_TRUE(dialog.Control(100)->isEnabled());
  EXPECT_FALSE(dialog.Control(101)->isEnabled());
  EXPECT_FALSE(dialog.Control(102)->isEnabled());
  EXPECT_EQ(dialog.CheckedRadio(100, 102), 0);
}

}  // namespace
}  // namespace safetyui
