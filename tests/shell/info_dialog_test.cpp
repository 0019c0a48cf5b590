/*
 * Drives the information dialog in its start-up mode and as opened from the menu, then closes it
 * from outside while it runs. The picture show is stepped by advancing the fixture's timers, so
 * its two-second rhythm can be checked to the millisecond without waiting.
 */
#include "shell/info_dialog.h"

#include <QTimer>
#include <QWidget>

#include "platform/help_context.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/shell_fixture.h"

namespace shell {
namespace {

class InfoDialogTest : public shelltest::ShellTest {};

TEST_F(InfoDialogTest, StartUpModeHidesTheCloseButton) {
  platform::SetCurrentHelpContext(111);
  {
    // The inner block destroys this dialog before the check below it: the dialog sets its own help
    // context while it exists and puts 111 back when it goes.
    TInfoDialog startup(nullptr, true);
    ASSERT_TRUE(startup.IsValid());
    EXPECT_TRUE(startup.Control(TInfoDialog::kCloseId)->isHidden());
    EXPECT_EQ(startup.windowTitle().toStdString(), "Info über Kassiopa   V 1.1.5");
    EXPECT_EQ(platform::CurrentHelpContext(), kInfoHelpContext);
  }
  EXPECT_EQ(platform::CurrentHelpContext(), 111);
  TInfoDialog menu(nullptr, false);
  EXPECT_FALSE(menu.Control(TInfoDialog::kCloseId)->isHidden());
  EXPECT_EQ(menu.Text(TInfoDialog::kCloseId), "Schließen");
}

TEST_F(InfoDialogTest, TheHiddenSpotStartsThePictureShowOnce) {
  TInfoDialog dialog(nullptr, false);
  // Neither this click nor (284, 172) starts the show, but (292, 171) does, so the spot ends below
  // y = 171 and begins right of x = 283.
  dialog.ClickAt(283, 166);
  dialog.ClickAt(284, 172);
  EXPECT_EQ(dialog.Sequence(), nullptr);
  dialog.ClickAt(292, 171);
  TPictureSequence* show = dialog.Sequence();
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->geometry(), QRect(114, 30, 100, 133));
  EXPECT_EQ(show->Current(), 1);
  dialog.ClickAt(284, 166);
  EXPECT_EQ(dialog.Sequence(), show);  // once per dialog

  m_timers.Advance(std::chrono::milliseconds(1999));
  EXPECT_EQ(show->Current(), 1);
  m_timers.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(show->Current(), 2);
  // Picture 2 plus five steps is 7, and the step after that shows 1, so the show has seven
  // pictures.
  for (int i = 0; i < 5; ++i) m_timers.Advance(std::chrono::milliseconds(2000));
  EXPECT_EQ(show->Current(), 7);
  m_timers.Advance(std::chrono::milliseconds(2000));
  EXPECT_EQ(show->Current(), 1);  // round again
}

TEST_F(InfoDialogTest, TheRunnerLetsTheFrameCloseTheStartUpDialog) {
  RegisterInfoDialogRunner();
  TInfoDialogData data;
  data.startupMode = true;
  platform::DialogRequest request;
  request.resource = TInfoDialogData::kResource;
  request.data = &data;
  // The close arrives from the frame's timer while the dialog runs.
  QTimer::singleShot(0, [&data] {
    ASSERT_NE(data.dialog, platform::kNoWindow);
    platform::SendMessage(data.dialog, platform::WM_CLOSE);
  });
  qtplatform::QtResponder responder;
  // The zero-delay shot fires once RunDialog spins its event loop, by which time the runner has
  // stored the handle in data.dialog.
  EXPECT_EQ(responder.RunDialog(request), platform::IDCANCEL);
  EXPECT_EQ(data.dialog, platform::kNoWindow);
}

}  // namespace
}  // namespace shell
