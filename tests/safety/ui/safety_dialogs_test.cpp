// The four dialogs driven through their control ids, as the user would.

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/help_context.h"
#include "qtplatform/dialog_resources.h"
#include "qtplatform/qt_responder.h"
#include "safety/account_chooser.h"
#include "safety/account_password.h"
#include "safety/login.h"
#include "safety/password_dialog_logic.h"
#include "safety/safety_fixture.h"
#include "safety/settings_dialog.h"
#include "safety/ui/einzel_kto.h"
#include "safety/ui/gruppo_dlg.h"
#include "safety/ui/kto_pass_dlg.h"
#include "safety/ui/password_dlg.h"
#include "safety/ui/safety_ui.h"
#include "shell/command_registry.h"
#include "shell/frame_hooks.h"
#include "shell/shell_state.h"

namespace safetyui {
namespace {

using safetytest::RecordWith;
using testsupport::ScriptedResponder;

// Works on real Qt dialogs, opened and operated in the test, while the message boxes they raise
// are still answered by the scripted responder.
class SafetyDialogsTest : public safetytest::SafetyTest {
protected:
  // A click runs the connected handlers before it returns, so the dialog's result can be checked
  // on the next line. Qt ignores clicks on a disabled button.
  void Click(qtplatform::TDialog& dialog, int id) { dialog.ControlAs<QPushButton>(id)->click(); }
  ScriptedResponder responder;
};

TEST_F(SafetyDialogsTest, DialogsAreRegisteredByName) {
  // Running a dialog by name needs both a resource and a runner under that name. The tests below
  // build their dialogs directly and do not depend on this registration.
  RegisterSafetyDialogs();
  for (const char* name : {"Password_Dlg", "KtoPass_Dlg", "Gruppo_Dlg", "Einzel_Kto"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(qtplatform::FindDialogResource(name), nullptr);
    EXPECT_TRUE(qtplatform::HasDialogRunner(name));
  }
}

TEST_F(SafetyDialogsTest, FirstStartShowsTheControlFieldAndClearsBeforeInput) {
  WriteUserFile(RecordWith(Settings().firstStartName, Settings().firstStartPassword));
  dir.WriteFile("BUCH.PX", "x");
  dir.WriteFile("Tree.Dat", "x");
  dir.WriteFile("BUCH.DB", "x");
  safety::TPasswordDialogLogic logic(safety::PasswordDialogMode::Login);
  TPasswordDlg dialog(nullptr, logic);
  // Opening shows the dialog and returns at once, where exec would wait for the user. The set-up
  // has run by then: the name text is filled in and the index files are gone.
  dialog.open();
  // The four trailing blanks belong to the caption in the resource, which stays in place because
  // the login mode supplies none of its own.
  EXPECT_EQ(dialog.windowTitle().toStdString(), "RALO - Kassiopa Paßwort    ");
  EXPECT_EQ(platform::CurrentHelpContext(), 2053);
  EXPECT_EQ(dialog.Text(102), "Bitte Ihren eigenen (Vor) Namen eingeben");
  // Controls 104 and 105 appear and disappear together. Whether a control was hidden is asked for
  // directly, independent of its parent being on screen.
  EXPECT_FALSE(dialog.Control(104)->isHidden());
  EXPECT_TRUE(dialog.Control(104)->isEnabled());
  EXPECT_FALSE(dialog.Control(105)->isHidden());
  EXPECT_EQ(dialog.ControlAs<QLineEdit>(103)->echoMode(), QLineEdit::Password);
  EXPECT_EQ(dialog.ControlAs<QLineEdit>(104)->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(dir.Exists("BUCH.PX"));
  EXPECT_FALSE(dir.Exists("Tree.Dat"));
  EXPECT_TRUE(dir.Exists("BUCH.DB"));

  dialog.SetText(102, "Otto");
  dialog.SetText(103, "Mond");
  dialog.SetText(104, "Mond");
  // Button 1 is OK. It hands the three fields to the logic, and the dialog closes only if they are
  // accepted.
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(safety::CurrentUserName(), "Otto");
}

TEST_F(SafetyDialogsTest, LoginKeepsTheControlFieldHiddenAndStaysOpenWhenWrong) {
  WriteUserFile(RecordWith("Erika", "Sonne 42"));
  safety::TPasswordDialogLogic logic(safety::PasswordDialogMode::Login);
  TPasswordDlg dialog(nullptr, logic);
  dialog.open();
  EXPECT_TRUE(dialog.Control(104)->isHidden());
  // The field is disabled as well as hidden, so the keyboard focus cannot land on a field the user
  // does not see.
  EXPECT_FALSE(dialog.Control(104)->isEnabled());
  EXPECT_TRUE(dialog.Control(105)->isHidden());
  EXPECT_EQ(dialog.Text(102), "");
  // Queued before the click, because the box is raised and answered while the click is still
  // running.
  responder.ExpectBox("Falsche Eingabe", "Paßwort oder Name ist falsch");
  dialog.SetText(102, "Erika");
  dialog.SetText(103, "Regen");
  Click(dialog, 1);
  EXPECT_TRUE(dialog.isVisible());
  // Only the password is typed again; the name is still in its field after the refused try.
  dialog.SetText(103, "Sonne 42");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), platform::IDOK);
}

TEST_F(SafetyDialogsTest, NewPasswordModeHasItsCaption) {
  WriteUserFile(RecordWith("Erika", "Sonne 42"));
  // The new-password mode requires access, so a successful login has to come before OK.
  ASSERT_TRUE(safety::CheckLogin("Erika", "Sonne 42"));
  safety::TPasswordDialogLogic logic(safety::PasswordDialogMode::NewPassword);
  TPasswordDlg dialog(nullptr, logic);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "RALO - Kassiopa: Neues Paßwort");
  EXPECT_FALSE(dialog.Control(104)->isHidden());
  Click(dialog, 1);  // all empty: the protection goes
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_TRUE(safety::HoldsNoProtectionCredentials());
}

TEST_F(SafetyDialogsTest, AccountPasswordGivesUpAfterThreeTries) {
  store::Account account = store::NewAccount(store::AccountKind::Secret);
  ASSERT_TRUE(safety::SetAccountPassword(account, "Tresor"));
  safety::TAccountPasswordLogic logic(account);
  TKtoPassDlg dialog(nullptr, logic);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Paßwort für Geheimkonto");
  EXPECT_EQ(platform::CurrentHelpContext(), 2051);
  // One box for each try, the third included, after which the dialog closes by itself.
  for (int i = 0; i < 3; ++i) responder.ExpectBox("Falsche Eingabe", "Paßwort ist falsch");
  for (int i = 0; i < 3; ++i) {
    // The trailing blank makes the entry wrong, since account passwords are compared untrimmed.
    // Giving up ends like Cancel, so the caller sees no difference between the two.
    dialog.SetText(100, "Tresor ");
    Click(dialog, 1);
  }
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), platform::IDCANCEL);
}

TEST_F(SafetyDialogsTest, AccountPasswordTakesTheTextAsTyped) {
  store::Account account = store::NewAccount(store::AccountKind::Secret);
  // The blanks at both ends are part of the password and must survive storing as well as typing.
  ASSERT_TRUE(safety::SetAccountPassword(account, " Tresor "));
  safety::TAccountPasswordLogic logic(account);
  TKtoPassDlg dialog(nullptr, logic);
  dialog.open();
  dialog.SetText(100, " Tresor ");
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), platform::IDOK);
}

// The three colours differ, so a mix-up after a move would show. The secret account sits in the
// middle, where leaving it out shifts the ones behind it, and 12 lead days are two steps below the
// limit.
safety::UserRecord Accounts() {
  safety::UserRecord record = RecordWith("Erika", "Sonne 42");
  record.AccountCount = 3;
  record.AccountList[0] = {"Bargeld", 0, 1, false};
  record.AccountList[1] = {"Geheim", 2, 5, true};
  record.AccountList[2] = {"Giro", 1, 13, false};
  record.LeadDays = 12;
  return record;
}

TEST_F(SafetyDialogsTest, SettingsButtonsKeepTheLeadTimeWithinOneToFourteen) {
  WriteUserFile(Accounts());
  // The login loads the record from which the dialog's data is made in the next lines.
  ASSERT_TRUE(safety::CheckLogin("Erika", "Sonne 42"));
  safety::SetCurrentCredentials("Erika", "Sonne 42");
  safety::SettingsDialogData data(safety::CurrentUserRecord(), platform::kNoWindow);
  TGruppoDlg dialog(nullptr, data);
  dialog.open();
  EXPECT_EQ(platform::CurrentHelpContext(), 2050);
  EXPECT_EQ(dialog.Text(103), "12");
  // Two of the five clicks count, 13 and 14; the other three change nothing.
  for (int i = 0; i < 5; ++i) Click(dialog, 192);
  EXPECT_EQ(dialog.Text(103), "14");
  // From 14 it takes 13 clicks to reach 1, and the remaining seven are ignored.
  for (int i = 0; i < 20; ++i) Click(dialog, 193);
  EXPECT_EQ(dialog.Text(103), "1");
  // The limit does not lock the buttons: one click up leads from 1 to 2.
  Click(dialog, 192);
  EXPECT_EQ(dialog.Number(103), 2);
}

TEST_F(SafetyDialogsTest, SettingsReorderAndRecolourAccounts) {
  WriteUserFile(Accounts());
  ASSERT_TRUE(safety::CheckLogin("Erika", "Sonne 42"));
  safety::SetCurrentCredentials("Erika", "Sonne 42");
  safety::SettingsDialogData data(safety::CurrentUserRecord(), platform::kNoWindow);
  TGruppoDlg dialog(nullptr, data);
  dialog.open();
  ASSERT_EQ(dialog.Count(101), 3);
  EXPECT_EQ(dialog.CurSel(101), 0);
  // The colour list starts with colour 1, so its row is always one less than the stored colour.
  EXPECT_EQ(dialog.Count(102), 15);
  EXPECT_EQ(dialog.CurSel(102), 0);  // colour 1 of the first account
  EXPECT_FALSE(dialog.IsChecked(104));

  // Changing the row makes the list send its signal, and the dialog then shows the colour of the
  // newly selected account.
  dialog.ControlAs<QListWidget>(101)->setCurrentRow(2);
  EXPECT_EQ(dialog.CurSel(102), 12);  // colour 13
  Click(dialog, 190);
  // Button 190 moves the account up; Giro has changed places with Geheim and is still selected.
  EXPECT_EQ(dialog.ItemText(101, 1), "Giro");
  EXPECT_EQ(dialog.CurSel(101), 1);
  Click(dialog, 190);
  Click(dialog, 190);  // already first: nothing moves
  EXPECT_EQ(dialog.ItemText(101, 0), "Giro");
  EXPECT_EQ(dialog.CurSel(101), 0);
  auto* colours = dialog.ControlAs<QComboBox>(102);
  colours->setCurrentIndex(6);
  // Qt sends this signal for a choice made by the user, not when the index is set from code, so
  // the test has to send it. Index 6 means colour 7.
  emit colours->activated(6);
  dialog.Check(104, true);
  Click(dialog, 1);
  EXPECT_EQ(dialog.result(), platform::IDOK);

  // The new login reads the file again, so the checks cover what OK has written.
  safety::ResetLoginState();
  ASSERT_TRUE(safety::CheckLogin("Erika", "Sonne 42"));
  const safety::UserRecord& saved = safety::CurrentUserRecord();
  // Giro has come to the front with colour 7 instead of 13; the other two have each moved one
  // place down.
  EXPECT_EQ(saved.AccountList[0], (safety::AccountListEntry{"Giro", 1, 7, false}));
  EXPECT_EQ(saved.AccountList[1].Name, "Bargeld");
  EXPECT_EQ(saved.AccountList[2].Name, "Geheim");
  EXPECT_TRUE(saved.KeepCategoryTree);
}

TEST_F(SafetyDialogsTest, ChooserWithoutSecretAccountsAnswersTheListPosition) {
  safety::AccountChooserData data;
  data.lines = safety::AccountChooserLines(Accounts(), false);
  data.selectedLine = 0;
  TEinzelKto dialog(nullptr, data);
  dialog.open();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Konto auswählen    ");
  EXPECT_EQ(platform::CurrentHelpContext(), 2305);
  ASSERT_EQ(dialog.Count(100), 2);
  EXPECT_EQ(dialog.ItemText(100, 1), "Giro");
  EXPECT_EQ(dialog.CurSel(100), 0);
  auto* list = dialog.ControlAs<QListWidget>(100);
  list->setCurrentRow(1);
  // Sent by hand in place of the mouse; a double click on a line accepts the dialog just as OK
  // does.
  emit list->itemDoubleClicked(list->item(1));
  EXPECT_EQ(dialog.result(), platform::IDOK);
  EXPECT_EQ(data.Answer(), 3);
}

TEST_F(SafetyDialogsTest, InstallSafetyWiresTheFrame) {
  // With the no-protection pair in the file, the login hook can finish without a dialog, for which
  // no answer is prepared.
  WriteUserFile(RecordWith(Settings().noProtectionName, Settings().noProtectionPassword));
  InstallSafety(nullptr);
  EXPECT_TRUE(shell::Commands().Has(101));
  EXPECT_TRUE(shell::Commands().Has(119));
  EXPECT_TRUE(shell::Commands().Has(127));
  // An ASSERT, because the hook is called below and an empty one could not be.
  ASSERT_TRUE(shell::FrameHooks().login);
  shell::State().accessGranted = true;
  EXPECT_TRUE(shell::FrameHooks().login());
  EXPECT_TRUE(shell::State().accessGranted);
  EXPECT_EQ(shell::State().currentUserName, Settings().noProtectionName);
  EXPECT_EQ(shell::FrameHooks().leadDays(), 7);
  EXPECT_EQ(shell::State().leadDays, 7);
  // From here on the login state is changed directly, and the shell's copy must follow at once, in
  // both directions.
  safety::SetPasswordDialogOpen(true);
  EXPECT_TRUE(shell::State().passwordDialogOpen);
  safety::SetPasswordDialogOpen(false);
  safety::SetAccessGranted(false);
  EXPECT_FALSE(shell::State().accessGranted);

  // Listener, hooks and commands are global and would outlive this test. They are taken out again
  // so that later tests in the same process start without them.
  safety::SetLoginStateListener({});
  shell::FrameHooks() = shell::TFrameHooks{};
  for (int id : {101, 119, 127}) shell::Commands().Unregister(id);
}

}  // namespace
}  // namespace safetyui
