#include "shell/help_window.h"

#include <QApplication>
#include <QDialog>
#include <QFile>

#include "shell/shell_fixture.h"

namespace shell {
namespace {

class HelpWindowTest : public shelltest::ShellTest {};

// F1 in a modal dialog must give a help window the user can read and close: a plain
// window would stay blocked behind the dialog until the dialog ends.
TEST_F(HelpWindowTest, HelpFromAModalDialogIsUsableAndPlainOtherwise) {
  THelpWindow help;
  help.ShowContext(THelpWindow::kIndexContext);
  EXPECT_EQ(help.windowModality(), Qt::NonModal);

  QDialog dialog;
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  help.ShowContext(2050);
  EXPECT_TRUE(help.isVisible());
  EXPECT_EQ(help.windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), &help);
  // A second F1 while the help is up keeps it as it is.
  help.ShowContext(903);
  EXPECT_EQ(help.windowModality(), Qt::ApplicationModal);
  EXPECT_TRUE(help.isVisible());

  help.close();
  EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
  dialog.close();
  help.ShowContext(904);
  EXPECT_EQ(help.windowModality(), Qt::NonModal);
  EXPECT_TRUE(help.isVisible());
  help.close();
}

// The help contexts the program's dialogs set while they are open; F1 there opens the
// page of the command that runs the dialog.
TEST_F(HelpWindowTest, DialogContextsOpenTheirCommandsPage) {
  const struct {
    int context;
    const char* page;
  } cases[] = {
      {2050, "befehl_119.html"},  // Gruppo_Dlg, settings
      {2051, "befehl_127.html"},  // KtoPass_Dlg, password of a secret account
      {2052, "befehl_101.html"},  // Password_Dlg, old password
      {2053, "befehl_101.html"},  // Password_Dlg, login and new password
      {2305, "befehl_127.html"},  // Einzel_Kto, account chooser
      {2450, "befehl_116.html"},  // FREISTELLAUFTRAEGE
      {2451, "befehl_116.html"},  // AUFTRAGAENDERN
      {2916, "befehl_999.html"},  // Confirm_Dlg, information
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.context);
    EXPECT_EQ(THelpWindow::PageOf(c.context), c.page);
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/help/") + QString::fromLatin1(c.page)));
  }
}

}  // namespace
}  // namespace shell
