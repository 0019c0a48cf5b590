/*
 * Exercises the main frame with its surroundings replaced: a responder answers the dialogs and
 * message boxes, timers move when a test advances them, and posted messages wait for
 * DeliverPostedMessages. Menu items, toolbar buttons and RunCommand lead to the same registered
 * handlers, and an item is enabled when it has a handler and neither the menu resource nor the
 * frame's state greys it. State() and FrameHooks() are shared with the frame, so a test fills them
 * before the call that reads them. SetupWindow is a separate step that runs the information
 * dialog, the login and the timers; many tests work without it.
 */
#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>

#include <filesystem>

#include "base/stream_registry.h"
#include "platform/program_exit.h"
#include "platform/window_messages.h"
#include "shell/command_ids.h"
#include "shell/help_window.h"
#include "shell/info_dialog.h"
#include "shell/shell_fixture.h"
#include "support/recording_window.h"

namespace shell {
namespace {

using shelltest::ScopedCommand;

class MainFrameTest : public shelltest::ShellTest {};

TEST_F(MainFrameTest, CommandsWithoutAHandlerAreGreyedAndTheirButtonsDisabled) {
  TMainFrame& frame = MakeFrame();
  // The frame's own commands are offered.
  for (int id : {24335, 24336, 24337, 24338, 24340, 903, 904, 905, 999}) {
    SCOPED_TRACE(id);
    // The frame's own answer and the state of the Qt action are both checked, because a shortcut
    // or a click goes by the action.
    EXPECT_TRUE(frame.IsItemEnabled(id));
    EXPECT_TRUE(frame.Action(id)->isEnabled());
  }
  // Every other command waits for its subsystem; the simulation toggle for its hooks.
  for (int id : {101, 111, 112, 114, 119, 120, 132, 133, 134, 135, 139, 141, 142, 200, 206}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(frame.IsItemEnabled(id));
    EXPECT_FALSE(frame.Action(id)->isEnabled());
  }
  // Buttons 1 (help index), 4 (calculator) and 10 (leave) are the frame's own.
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(frame.IsButtonEnabled(n), n == 1 || n == 4 || n == 10);
  }
}

TEST_F(MainFrameTest, RegisteringAHandlerUngreysItsItemAndButton) {
  TMainFrame& frame = MakeFrame();
  int runs = 0;
  {
    // The handler is registered for this block alone. When the object goes, the frame has to grey
    // the item and the button again without being told by the test.
    ScopedCommand booking(111, [&] { return ++runs; });
    EXPECT_TRUE(frame.Action(111)->isEnabled());
    EXPECT_TRUE(frame.IsButtonEnabled(5));
    // RunCommand passes on what the handler returns, here the new count 1. Without a handler it
    // returns 0, as the end of the test shows.
    EXPECT_EQ(frame.RunCommand(111), 1);
    frame.Action(111)->trigger();
    EXPECT_EQ(runs, 2);
  }
  EXPECT_FALSE(frame.Action(111)->isEnabled());
  EXPECT_FALSE(frame.IsButtonEnabled(5));
  EXPECT_EQ(frame.RunCommand(111), 0);
  EXPECT_EQ(runs, 2);
}

TEST_F(MainFrameTest, ItemsGreyedByResourceOrStateStayGreyedWithAHandler) {
  TMainFrame& frame = MakeFrame();
  int runs = 0;
  // Both commands get a handler, so a missing one cannot be the reason when they turn out grey.
  ScopedCommand ledger(142, [&] { return ++runs; });
  ScopedCommand category(108, [&] { return ++runs; });
  EXPECT_FALSE(frame.IsItemEnabled(142));  // greyed in the resource
  EXPECT_FALSE(frame.IsItemEnabled(108));  // waits for the category window
  EXPECT_EQ(frame.RunCommand(142), 0);
  EXPECT_EQ(frame.RunCommand(108), 0);
  EXPECT_EQ(runs, 0);
}

TEST_F(MainFrameTest, ToolbarButtonsRunTheirCommands) {
  TMainFrame& frame = MakeFrame();
  // Declared before `commands`, so the handlers, which hold a reference to this vector, are
  // destroyed first.
  std::vector<int> ran;
  std::vector<std::unique_ptr<ScopedCommand>> commands;
  for (int id : {132, 133, 111, 141, 120, 134, 135}) {
    commands.push_back(std::make_unique<ScopedCommand>(id, [&ran, id] {
      ran.push_back(id);
      return 0;
    }));
  }
  for (int n : {2, 3, 5, 6, 7, 8, 9}) {
    // The button number travels in the message number: WM_TOOLBUTTON + 2 runs 132 and + 9 runs
    // 135. Buttons 1, 4 and 10 are left out because the frame handles them itself.
    platform::PostMessage(frame.Handle(), platform::WM_TOOLBUTTON + n);
  }
  platform::DeliverPostedMessages();
  EXPECT_EQ(ran, (std::vector<int>{132, 133, 111, 141, 120, 134, 135}));

  // A click on the strip: press and release over button 5 posts WM_TOOLBUTTON + 5.
  ran.clear();
  // Buttons are 24 pixels wide and start at 0, so x = 4 * 24 + 6 = 102 falls into the fifth, which
  // covers 96 to 119.
  frame.ToolbarMouseDown(4 * 24 + 6, 8);
  frame.ToolbarMouseUp(4 * 24 + 6, 8);
  EXPECT_TRUE(ran.empty());  // posted, not yet delivered
  platform::DeliverPostedMessages();
  EXPECT_EQ(ran, (std::vector<int>{111}));
}

TEST_F(MainFrameTest, WindowCommandsArrangeAndCloseTheChildren) {
  TMainFrame& frame = MakeFrame();
  QMdiArea* client = frame.Client();
  for (int i = 0; i < 3; ++i) {
    // The area wraps the plain widget in a subwindow and owns both, so the test deletes nothing.
    QMdiSubWindow* child = client->addSubWindow(new QWidget);
    child->resize(200, 150);
    child->show();
  }
  frame.RunCommand(kCmdTile);
  // The list comes in order of creation, and the later checks use these same pointers to name the
  // first, second and third child.
  const QList<QMdiSubWindow*> children = client->subWindowList();
  ASSERT_EQ(children.size(), 3);
  for (QMdiSubWindow* child : children) {
    EXPECT_TRUE(client->viewport()->rect().contains(child->geometry()));
  }
  frame.RunCommand(kCmdCascade);
  EXPECT_LT(children[0]->geometry().top(), children[1]->geometry().top());
  EXPECT_LT(children[1]->geometry().top(), children[2]->geometry().top());

  // The middle child stays open, so the arranging has to skip it: the third icon must stand
  // directly beside the first, at x = one icon width, with no gap.
  children[0]->showMinimized();
  children[2]->showMinimized();
  frame.RunCommand(kCmdArrangeIcons);
  EXPECT_EQ(children[0]->geometry().left(), 0);
  EXPECT_EQ(children[2]->geometry().left(), children[0]->width());
  // QRect::bottom() is the last row inside the rectangle, hence height - 1 for an icon that
  // touches the lower edge.
  EXPECT_EQ(children[0]->geometry().bottom(), client->viewport()->height() - 1);

  frame.RunCommand(kCmdCloseAll);
  EXPECT_TRUE(client->subWindowList().isEmpty());
}

TEST_F(MainFrameTest, SetupFillsTheStatusLineRunsTheInformationAndStartsTheTimers) {
  std::vector<std::string> steps;
  FrameHooks().login = [&] {
    steps.push_back("login");
    return true;
  };
  FrameHooks().leadDays = [&] {
    steps.push_back("lead days");
    return 7;
  };
  FrameHooks().createChild = [&] { steps.push_back("ledger"); };
  FrameHooks().pendingBookingsRun = [&] { steps.push_back("pending bookings"); };
  testsupport::RecordingWindow infoDialog;
  // The expectation has to be in place before SetupWindow, which asks for this dialog. The lambda
  // plays the part of the running dialog: what happens in it happens while the frame is waiting
  // for the answer.
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDCANCEL, [&](platform::DialogRequest& r) {
    auto* data = dynamic_cast<TInfoDialogData*>(r.data);
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->startupMode);
    steps.push_back("information");
    // The dialog runs while timer 2000 fires: it is sent WM_CLOSE.
    data->dialog = infoDialog.Handle();
    // The handle must be stored before the clock moves, since the frame's timer reads it to know
    // where to send WM_CLOSE.
    m_timers.Advance(std::chrono::milliseconds(2000));
  });

  TMainFrame& frame = MakeFrame();
  frame.SetupWindow();

  // The information comes before the login, and the ledger opens after it. The pending bookings
  // are missing because they wait for their own timer.
  EXPECT_EQ(steps, (std::vector<std::string>{"information", "login", "lead days", "ledger"}));
  ASSERT_EQ(infoDialog.Received().size(), 1u);
  EXPECT_EQ(infoDialog.Received()[0].message, platform::WM_CLOSE);
  EXPECT_EQ(platform::FrameWindow(), frame.Handle());
  EXPECT_EQ(State().leadDays, 7);
  EXPECT_TRUE(State().accessGranted);

  const TStatusLine& line = frame.StatusLine();
  EXPECT_EQ(line.Text(1), "31.12.1999");
  EXPECT_EQ(line.Text(2), "12:34");
  EXPECT_EQ(line.Text(3), "RALO Kassiopa");
  EXPECT_EQ(line.Text(4), "");
  EXPECT_EQ(line.Separator(1), 75);
  EXPECT_EQ(line.Separator(2), 121);
  // A third separator of 0 leaves the line with three visible fields; a fourth appears when it
  // gets a position, as in simulation mode.
  EXPECT_EQ(line.Separator(3), 0);
  EXPECT_EQ(line.Align(3), kAlignLeft);
  EXPECT_FALSE(line.IsBlocked());
  for (int id : {201, 202, 203, 206}) EXPECT_TRUE(frame.IsItemStateGrayed(id)) << id;

  EXPECT_TRUE(m_timers.IsRunning(frame.Handle(), kTimerAccessCheck));
  EXPECT_TRUE(m_timers.IsRunning(frame.Handle(), kTimerPendingBookings));
  // 999 ms must not be enough and one more must be. The two seconds that passed inside the dialog
  // do not count, so this timer is started after it.
  m_timers.Advance(std::chrono::milliseconds(999));
  EXPECT_EQ(steps.size(), 4u);
  m_timers.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(steps.back(), "pending bookings");
  EXPECT_FALSE(m_timers.IsRunning(frame.Handle(), kTimerPendingBookings));  // one-shot
  m_timers.Advance(std::chrono::milliseconds(60000));
  EXPECT_EQ(steps.size(), 5u);  // timer 1000 only checks the access
  EXPECT_FALSE(m_timers.IsRunning(frame.Handle(), kTimerAccessCheck));
}

TEST_F(MainFrameTest, ARefusedLoginEndsTheProgram) {
  FrameHooks().login = [] { return false; };
  bool ledgerOpened = false;
  FrameHooks().createChild = [&] { ledgerOpened = true; };
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDCANCEL);
  TMainFrame& frame = MakeFrame();
  // Turns the end of the program into an exception, so the test process lives on and can look at
  // the exit code.
  platform::ScopedThrowingExiter exiter;
  try {
    frame.SetupWindow();
    // Reached if SetupWindow returns, which means that the refusal was ignored.
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ProgramEnded& ended) {
    EXPECT_EQ(ended.Code(), 0);
  }
  // The login has to be settled before the ledger window is created, or a refused user would see
  // account data for a moment.
  EXPECT_FALSE(ledgerOpened);
}

TEST_F(MainFrameTest, ATimerFindingNoAccessEndsTheProgramUnlessAPasswordDialogIsOpen) {
  TMainFrame& frame = MakeFrame();
  // Sets the state by hand, as if access had been lost after the start, so no login needs to run.
  State().accessGranted = false;
  State().passwordDialogOpen = true;
  platform::ScopedThrowingExiter exiter;
  // Sent, not posted, so the handler runs inside this expression and an exception from it arrives
  // here. With a password dialog open the user may still gain access, and the check must let the
  // program go on.
  EXPECT_NO_THROW(platform::SendMessage(frame.Handle(), platform::WM_TIMER, kTimerAccessCheck));
  State().passwordDialogOpen = false;
  EXPECT_THROW(platform::SendMessage(frame.Handle(), platform::WM_TIMER, kTimerAccessCheck),
               platform::ProgramEnded);
}

TEST_F(MainFrameTest, InformationFromTheMenuShowsItsCloseButton) {
  TMainFrame& frame = MakeFrame();
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDOK, [](platform::DialogRequest& r) {
    auto* data = dynamic_cast<TInfoDialogData*>(r.data);
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->startupMode);
  });
  frame.RunCommand(kCmdInfo);
  // The frame drops the handle when the dialog has ended; a leftover one could have a later timer
  // send WM_CLOSE to a window that is gone.
  EXPECT_EQ(frame.StartupInfoDialog(), platform::kNoWindow);
}

// Makes the frame in advance and counts its frameClosed signal. The tests can then tell a close
// that was carried out from one that was merely asked for.
class CloseQueryTest : public MainFrameTest {
protected:
  void SetUp() override {
    MakeFrame();
    QObject::connect(&Frame(), &TMainFrame::frameClosed, [this] { ++m_closed; });
  }
  int m_closed = 0;
};

TEST_F(CloseQueryTest, YesClosesAtOnce) {
  // The responder compares title and text, so the line breaks have to be in the same order, \n
  // before \r, as in the frame.
  m_responder.ExpectBox("Sicherheitsabfrage",
                        "Wollen Sie\n\rRALO - Kassiopa\n\rohne Datensicherung beenden?",
                        platform::IDYES);
  Frame().RunCommand(kCmdExit);
  EXPECT_EQ(m_closed, 1);
  EXPECT_EQ(m_responder.Last().icon, platform::BoxIcon::Stop);
  EXPECT_EQ(m_responder.Last().buttons, platform::BoxButtons::YesNo);
}

TEST_F(CloseQueryTest, NoRunsTheBackupAndClosesOnlyWhenItSucceeded) {
  int backupResult = 2;
  int backups = 0;
  // The lambda reads backupResult by reference, so the test can change the outcome between the two
  // rounds: with 2 the frame stays open, with 1 it closes.
  ScopedCommand backup(kCmdBackup, [&] {
    ++backups;
    return backupResult;
  });
  m_responder.Answer(platform::IDNO);
  Frame().RunCommand(kCmdExit);
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(m_closed, 0);  // backup cancelled: the program stays

  backupResult = 1;
  m_responder.Answer(platform::IDNO);
  // Leaving by the toolbar has to pass through the same question as the menu command, so the
  // backup runs a second time.
  platform::PostMessage(Frame().Handle(), platform::WM_TOOLBUTTON + 10);  // button 10
  platform::DeliverPostedMessages();
  EXPECT_EQ(backups, 2);
  EXPECT_EQ(m_closed, 1);
}

TEST_F(CloseQueryTest, NoWithoutABackupCommandKeepsTheProgramOpen) {
  // There is no backup handler in this test, so No cannot lead to a finished backup, and the frame
  // must not take the missing command for a success.
  m_responder.Answer(platform::IDNO);
  Frame().close();
  EXPECT_EQ(m_closed, 0);
  EXPECT_TRUE(Frame().isVisible());
}

TEST_F(CloseQueryTest, ARunningDatexJSessionKeepsTheProgramOpenWithoutTheQuestion) {
  State().datexJSessionRunning = true;
  m_responder.ExpectBox("Datex-J", "Bitte zuerst die Datex-J Sitzung beenden");
  Frame().close();
  EXPECT_EQ(m_closed, 0);
  // One box in all: the frame refuses before it gets to the question about the backup.
  EXPECT_EQ(m_responder.Shown().size(), 1u);
}

TEST_F(MainFrameTest, MenuHintsComeFromTheHintTable) {
  THelpList hints;
  hints.Set(0, 111, "Eine neue Buchung erfassen");
  hints.Set(1, 24336, "Fenster nebeneinander");
  hints.Set(2, 1000, "never shown");
  // Longer than the 71 characters a hint may show, to make the cut visible.
  hints.Set(3, 112, std::string(80, 'x'));
  TMainFrame& frame = MakeFrame(hints);
  // The first three arguments are the separators and the last four the field texts. Field 3 gets a
  // known text here because hints are shown in that field and its old content must come back.
  frame.SetStatus(-1, -1, -1, std::nullopt, std::nullopt, "RALO Kassiopa", std::nullopt);

  frame.MenuItemHighlighted(111, false);
  EXPECT_EQ(frame.StatusLine().Text(3), "Eine neue Buchung erfassen");
  EXPECT_EQ(frame.StatusLine().Highlighted(), 3);
  frame.MenuItemHighlighted(24336, false);
  EXPECT_EQ(frame.StatusLine().Text(3), "Fenster nebeneinander");
  frame.MenuItemHighlighted(112, false);
  EXPECT_EQ(frame.StatusLine().Text(3), std::string(71, 'x'));  // at most 71 characters
  // A command without a hint empties the field, so that the hint of the item before does not stay
  // and mislead.
  frame.MenuItemHighlighted(119, false);                        // not among the entries
  EXPECT_EQ(frame.StatusLine().Text(3), "");
  frame.MenuItemHighlighted(1000, false);  // no hints for ids from 1000 on
  frame.MenuItemHighlighted(5, true);      // nor for popups
  EXPECT_EQ(frame.StatusLine().Text(3), "");
  // Several hints were shown since the menu opened, but the text put back is the one from before
  // the first of them.
  frame.MenuClosed();
  EXPECT_EQ(frame.StatusLine().Text(3), "RALO Kassiopa");
  EXPECT_EQ(frame.GetMenuHint(111), "Eine neue Buchung erfassen");
  EXPECT_EQ(frame.GetMenuHint(113), "");
}

TEST_F(MainFrameTest, EveryMenuCommandHasAHintFromTheDeliveredFiles) {
  // The delivered HelpList.DAT holds 43 hints; the menu resource gives the rest, and none
  // of its own would be hidden behind one of the file's.
  std::filesystem::copy_file(std::string(KASSIOPA_BINARY_DIR) + "/src/shell/demo/HelpList.DAT",
                             m_dir.File(THelpList::kFileName));
  // Needed before LoadHelpList: the stream creates the object from the type number in the file,
  // and with no registration there would be a beep and an empty table.
  const base::TScopedTypeRegistration type{THelpList::kTypeNumber,
                                           [] { return std::make_unique<THelpList>(); }};
  const THelpList delivered = LoadHelpList();
  // No beep means that the table was really loaded; otherwise the loop below would complain about
  // each missing hint instead of the cause.
  ASSERT_EQ(m_beeper.Count(), 0);
  TMainFrame& frame = MakeFrame(delivered);
  for (int id : ProgramMenu().ItemIds()) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(frame.GetMenuHint(id).empty());
    // The two sources must not overlap: where the menu resource has a hint of its own, the file
    // must have none for that id.
    if (!ProgramMenu().MenuHint(id).empty()) {
      EXPECT_EQ(delivered.Lookup(id), "");
    }
  }
  EXPECT_EQ(frame.GetMenuHint(24338), "Alle Fenster im Arbeitsbereich schließen");
  EXPECT_EQ(frame.GetMenuHint(111), "Eine neue Buchung für das aktuelle Konto erfassen");
}

TEST_F(MainFrameTest, GreyedItemsShowTheirHintUnderTheKeyboardAndTheMouse) {
  THelpList hints;
  hints.Set(0, 125, "Tabellen und Indizes der Datenbank neu aufbauen");
  hints.Set(1, 142, "Das Kontoblatt des aktuellen Kontos zeigen");
  TMainFrame& frame = MakeFrame(hints);
  frame.SetStatus(-1, -1, -1, std::nullopt, std::nullopt, "RALO Kassiopa", std::nullopt);
  QAction* reorganise = frame.Action(125);  // greyed: no handler
  QAction* ledger = frame.Action(142);      // greyed in the resource
  ASSERT_FALSE(reorganise->isEnabled());
  ASSERT_FALSE(ledger->isEnabled());
  // An action knows the widgets it was added to, and the first of them is taken to be its menu.
  // The cast gives null for another kind of widget, which the ASSERT catches.
  auto* menu = qobject_cast<QMenu*>(reorganise->associatedObjects().value(0));
  ASSERT_NE(menu, nullptr);
  menu->popup(QPoint(10, 10));
  ASSERT_NE(menu->windowHandle(), nullptr);

  // The keyboard walks onto greyed items as onto any other.
  menu->setActiveAction(frame.Action(119));
  // Relies on the menu order 119, 125, 142 with nothing selectable between them. An item added
  // there changes where each key press lands.
  QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
  EXPECT_EQ(menu->activeAction(), reorganise);
  EXPECT_EQ(frame.StatusLine().Text(3), "Tabellen und Indizes der Datenbank neu aufbauen");
  QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
  EXPECT_EQ(menu->activeAction(), ledger);
  EXPECT_EQ(frame.StatusLine().Text(3), "Das Kontoblatt des aktuellen Kontos zeigen");

  // So does the mouse. (It passes another item first: a move to the point the mouse
  // already stands on, as after an earlier run of this test, is no move.)
  QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(frame.Action(119)).center());
  QTest::mouseMove(menu->windowHandle(), menu->actionGeometry(reorganise).center());
  // The field held the hint of 142 before, so this text shows that the mouse move itself reached
  // the frame.
  EXPECT_EQ(frame.StatusLine().Text(3), "Tabellen und Indizes der Datenbank neu aufbauen");

  // Enter on a greyed item runs nothing; closing the menu puts the field's text back.
  int runs = 0;
  // Registers a handler so that a wrong start would be counted. The item stays grey all the same,
  // because the resource greys it.
  ScopedCommand showLedger(142, [&] { return ++runs; });
  QTest::keyClick(menu->windowHandle(), Qt::Key_Down);
  ASSERT_EQ(menu->activeAction(), ledger);
  QTest::keyClick(menu->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(runs, 0);
  menu->close();
  EXPECT_EQ(frame.StatusLine().Text(3), "RALO Kassiopa");
}

TEST_F(MainFrameTest, ToolbarHintsShowWhileTheMouseIsOverAButton) {
  TMainFrame& frame = MakeFrame();
  frame.SetStatus(-1, -1, -1, std::nullopt, std::nullopt, "RALO Kassiopa", std::nullopt);
  frame.ToolbarMouseMove(5, 5, false);
  EXPECT_EQ(frame.StatusLine().Text(3), "Index zur Hilfe");
  // 3 * 24 + 5 = 77 lies in button 4, which covers 72 to 95. Going straight from one button to the
  // next must not save the first hint as the field's text.
  frame.ToolbarMouseMove(3 * 24 + 5, 5, false);
  EXPECT_EQ(frame.StatusLine().Text(3), "Taschenrechner");
  // Ten buttons of 24 pixels end at 240, so 400 is still on the strip's height but over no button.
  frame.ToolbarMouseMove(400, 5, false);  // beyond the buttons
  EXPECT_EQ(frame.StatusLine().Text(3), "RALO Kassiopa");
  frame.ToolbarMouseMove(5, 5, false);
  // Leaving the strip has to restore the text as well, since the mouse can go out from a button
  // without passing the empty part.
  frame.ToolbarMouseLeft();
  EXPECT_EQ(frame.StatusLine().Text(3), "RALO Kassiopa");
}

TEST_F(MainFrameTest, HelpModeTurnsCommandsAndButtonsIntoHelpRequests) {
  TMainFrame& frame = MakeFrame();
  int runs = 0;
  ScopedCommand booking(111, [&] { return ++runs; });

  frame.Command(kCmdHelpModeOn);
  // The mode is a static of TStatusFrame and the override cursor belongs to the whole application,
  // so both outlive a single call and the test has to end with them switched off.
  EXPECT_TRUE(TStatusFrame::HelpMode());
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
  // Help mode lasts for one request: this trigger asks for help on 111 instead of running it and
  // ends the mode at once. The window opens later, when the posted request is delivered.
  frame.Action(111)->trigger();
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(TStatusFrame::HelpMode());
  platform::DeliverPostedMessages();
  ASSERT_NE(frame.HelpWindowIfOpen(), nullptr);
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/befehl_111.html");

  // A button in help mode: its number is the context.
  frame.Command(kCmdHelpModeOn);
  // x = 3 * 24 + 2 = 74 is button 4, so the request carries context 4, which leads to the anchor
  // b4 on the toolbar page.
  frame.ToolbarMouseDown(3 * 24 + 2, 2);
  frame.ToolbarMouseUp(3 * 24 + 2, 2);
  EXPECT_FALSE(TStatusFrame::HelpMode());
  platform::DeliverPostedMessages();
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/symbolleiste.html#b4");

  // A disabled button gives no help and help mode stays on; Esc (902) ends it.
  frame.Command(kCmdHelpModeOn);
  // x = 26 is the second button, which is disabled because its command has no handler.
  frame.ToolbarMouseDown(1 * 24 + 2, 2);  // button 2: no backup command yet
  EXPECT_TRUE(TStatusFrame::HelpMode());
  EXPECT_EQ(platform::PostedMessageCount(), 0u);
  frame.Command(kCmdHelpModeOff);
  EXPECT_FALSE(TStatusFrame::HelpMode());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The same trigger as at the start now runs the command, so leaving the mode has given the
  // normal path back.
  frame.Action(111)->trigger();
  EXPECT_EQ(runs, 1);
}

TEST_F(MainFrameTest, F1InAnOpenMenuGivesTheHelpOfTheHighlightedItem) {
  TMainFrame& frame = MakeFrame();
  // After the set-up the dialogs' F1 filter is installed as well; the menus come first.
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDCANCEL);
  frame.SetupWindow();
  int runs = 0;
  ScopedCommand booking(111, [&] { return ++runs; });
  QAction* item = frame.Action(111);
  QMenu* menu = nullptr;
  // Climbs from the action through its parents to the first menu; if there is none, the pointer
  // stays null and the ASSERT stops the test.
  for (QObject* o = item->parent(); o != nullptr && menu == nullptr; o = o->parent()) {
    menu = qobject_cast<QMenu*>(o);
  }
  ASSERT_NE(menu, nullptr);
  menu->popup(QPoint(10, 10));
  menu->setActiveAction(item);
  // The key takes the path of a real one: the application's filters see it addressed to
  // the popup's native window first, then to the menu.
  ASSERT_NE(menu->windowHandle(), nullptr);
  QTest::keyClick(menu->windowHandle(), Qt::Key_F1);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(TStatusFrame::HelpMode());
  // F1 posts its request like help mode does, so the page changes on delivery and not during the
  // key press.
  platform::DeliverPostedMessages();
  ASSERT_NE(frame.HelpWindowIfOpen(), nullptr);
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/befehl_111.html");

  // A greyed item yields its help as well, and still does not run.
  int ledgerRuns = 0;
  // With a handler in place, a run caused by F1 would show in the count.
  ScopedCommand ledger(142, [&] { return ++ledgerRuns; });
  QAction* greyed = frame.Action(142);
  ASSERT_FALSE(greyed->isEnabled());
  auto* fileMenu = qobject_cast<QMenu*>(greyed->associatedObjects().value(0));
  ASSERT_NE(fileMenu, nullptr);
  fileMenu->popup(QPoint(10, 10));
  fileMenu->setActiveAction(greyed);
  QTest::keyClick(fileMenu->windowHandle(), Qt::Key_F1);
  // The key also closes the menu, which would otherwise stay open over the help window.
  EXPECT_FALSE(fileMenu->isVisible());
  platform::DeliverPostedMessages();
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/befehl_142.html");
  EXPECT_EQ(ledgerRuns, 0);
  EXPECT_FALSE(TStatusFrame::HelpMode());
}

TEST_F(MainFrameTest, HelpCommandsOpenTheirPages) {
  TMainFrame& frame = MakeFrame();
  const std::pair<int, const char*> pages[] = {{903, "qrc:/help/index.html"},
                                               {904, "qrc:/help/allgemeines.html"},
                                               {905, "qrc:/help/symbolleiste.html"}};
  for (const auto& [id, page] : pages) {
    SCOPED_TRACE(id);
    frame.RunCommand(id);
    // The command posts a help request, so the window exists, or shows the new page, after the
    // delivery.
    platform::DeliverPostedMessages();
    ASSERT_NE(frame.HelpWindowIfOpen(), nullptr);
    EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), page);
    EXPECT_FALSE(frame.HelpWindowIfOpen()->Browser()->toPlainText().isEmpty());
  }
  // F1 in a dialog posts the current help context; a context without a page of its own
  // opens the index.
  platform::SendMessage(frame.Handle(), platform::WM_HELPREQUEST, 2916);
  // Contexts of dialogs are mapped to command pages: 2916 leads to the page of command 999. No
  // delivery is needed because the message was sent, not posted.
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/befehl_999.html");
  platform::SendMessage(frame.Handle(), platform::WM_HELPREQUEST, 4711);
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/index.html");
  // Toolbar button 1 is the index.
  platform::SendMessage(frame.Handle(), platform::WM_TOOLBUTTON + 1);
  EXPECT_EQ(frame.HelpWindowIfOpen()->CurrentPage(), "qrc:/help/index.html");
}

TEST_F(MainFrameTest, EveryMenuCommandHasAHelpPage) {
  for (int id : ProgramMenu().ItemIds()) {
    SCOPED_TRACE(id);
    const std::string page = THelpWindow::PageOf(id);
    // index.html is also what PageOf gives for an unknown context, so for ids other than the index
    // command itself it means that a page is missing.
    if (id != 903) {
      EXPECT_NE(page, "index.html") << "no page of its own";
    }
    // The part from # on is an anchor inside the page and not part of the file name, so it is cut
    // off before the lookup.
    QFile file(QStringLiteral(":/help/") + QString::fromStdString(page).section('#', 0, 0));
    EXPECT_TRUE(file.exists());
  }
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(THelpWindow::PageOf(n), "symbolleiste.html#b" + std::to_string(n));
}

TEST_F(MainFrameTest, StatusTextsStayHighlightedForOneSecondAfterTheLastCall) {
  TMainFrame& frame = MakeFrame();
  frame.ShowStatusText(3, "erster Text");
  m_timers.Advance(std::chrono::milliseconds(600));
  frame.ShowStatusText(3, "zweiter Text");
  // Now 1599 ms after the first text but 999 after the second. The highlight is still on, so the
  // second call has restarted the second.
  m_timers.Advance(std::chrono::milliseconds(999));
  EXPECT_EQ(frame.StatusLine().Highlighted(), 3);
  m_timers.Advance(std::chrono::milliseconds(1));
  EXPECT_EQ(frame.StatusLine().Highlighted(), 0);
  // The end of the highlight changes the look of the field and leaves its text alone.
  EXPECT_EQ(frame.StatusLine().Text(3), "zweiter Text");
  EXPECT_FALSE(m_timers.IsRunning(frame.Handle(), kTimerStatusHighlight));

  // The message carries a bare pointer to these characters. Sending is enough to keep it valid,
  // because the handler is done before SendMessage returns; a posted message could arrive after
  // the string is gone.
  const std::string text = "Hinweis eines Dialogfelds";
  platform::SendMessage(frame.Handle(), platform::WM_STATUSTEXT, 0,
                        reinterpret_cast<platform::LParam>(text.c_str()));
  EXPECT_EQ(frame.StatusLine().Text(3), text);
}

TEST_F(MainFrameTest, StatusLineGeometryOnTheFrame) {
  TMainFrame& frame = MakeFrame();
  frame.SetStatus(75, 121, 0, "a", "b", "c", "d");
  const int width = frame.StatusStrip()->width();
  ASSERT_GT(width, 200);
  EXPECT_EQ(frame.StatusStrip()->height(), 23);
  // Field 3 begins 7 pixels after the second separator, 121 + 7 = 128, and with a third separator
  // of 0 it runs to 3 pixels before the right edge.
  EXPECT_EQ(frame.StatusLine().FieldSpan(3, width), (StatusSpan{128, width - 3}));
  // The client lies between the toolbar (20 pixels) and the status line.
  const QWidget* client = frame.Client();
  EXPECT_EQ(client->mapTo(frame.centralWidget(), QPoint(0, 0)).y(), 20);
  // bottom() is the last row of the client, so one more is subtracted to get the rows left below
  // it, which are the strip's 23.
  EXPECT_EQ(frame.centralWidget()->height() - client->geometry().bottom() - 1, 23);
}

TEST_F(MainFrameTest, BadStatusAndButtonOperationsShowTheirWarnings) {
  TMainFrame& frame = MakeFrame();
  // One box for each failing call below, in the same order; the BlockStatus and UnblockStatus
  // calls that succeed show none.
  m_responder.ExpectBox("", "Illegal Field specified!")
      .ExpectBox("", "Illegal Field specified!")
      .ExpectBox("", "Statusline not blocked!")
      .ExpectBox("", "Statusline already blocked!")
      .ExpectBox("", "Illegal Button-Index!");
  EXPECT_FALSE(frame.SetFieldAlign(5, 1));
  // A refused field number must leave the others alone. Field 3 is still centred here because
  // SetupWindow, which aligns it left, has not run.
  EXPECT_EQ(frame.StatusLine().Align(3), kAlignCentre);
  EXPECT_FALSE(frame.SetSeparator(0, 10));
  // The order matters: the line starts unblocked, so this call fails, then one block succeeds, a
  // second fails and the last call releases it.
  EXPECT_FALSE(frame.UnblockStatus());
  EXPECT_TRUE(frame.BlockStatus());
  EXPECT_FALSE(frame.BlockStatus());
  EXPECT_TRUE(frame.UnblockStatus());
  // Buttons count from 1 to 10, so 11 is the first number past the end.
  EXPECT_FALSE(frame.EnableButton(11, true));
  EXPECT_EQ(m_responder.Shown()[0].icon, platform::BoxIcon::Exclamation);
}

// Prepares a frame that is ready for the simulation: both hooks count their calls, a recording
// window stands in for the active ledger, and the commands in question have handlers. The start
// hook returns m_startResult, where 1 means started and 2 cancelled.
class SimulationTest : public MainFrameTest {
protected:
  void SetUp() override {
    FrameHooks().startSimulation = [this] {
      ++m_starts;
      return m_startResult;
    };
    FrameHooks().endSimulation = [this] { ++m_ends; };
    MakeFrame();
    State().activeLedgerWindow = m_ledger.Handle();
    // Without handlers these items would be grey anyway, and the checks could not tell what the
    // simulation itself has greyed.
    for (int id : {101, 132, 133, 134, 141, 111, 135, 120, 108}) {
      m_commands.push_back(std::make_unique<ScopedCommand>(id, [] { return 0; }));
    }
  }
  int m_starts = 0;
  int m_ends = 0;
  int m_startResult = 1;
  testsupport::RecordingWindow m_ledger;
  std::vector<std::unique_ptr<ScopedCommand>> m_commands;
};

TEST_F(SimulationTest, TheToggleGreysWhatWouldChangeDataAndShowsTheSimulationLook) {
  TMainFrame& frame = Frame();
  // The toggle is enabled because the hooks are set; a frame without them greys it.
  ASSERT_TRUE(frame.IsItemEnabled(kCmdSimulation));
  frame.RunCommand(kCmdSimulation);
  EXPECT_TRUE(State().simulationMode);
  for (int id : {24340, 132, 133, 101, 134, 141}) EXPECT_FALSE(frame.IsItemEnabled(id)) << id;
  for (int id : {111, 135, 120, 999}) EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  // Buttons follow their commands: 10 leaves the program, and 6, 8, 2 and 3 run 141, 134, 132 and
  // 133 from the list above.
  for (int n : {10, 6, 8, 2, 3}) EXPECT_FALSE(frame.IsButtonEnabled(n)) << n;
  EXPECT_TRUE(frame.IsButtonEnabled(5));
  EXPECT_FALSE(frame.CloseAllowed());
  EXPECT_EQ(frame.Action(kCmdSimulation)->text().toStdString(), "&Prognose / Planspiel beenden");
  const TStatusLine& line = frame.StatusLine();
  EXPECT_EQ(line.Style(), 7);
  // A position of 500 opens a fourth field at the right, which carries the notice of the mode and
  // leaves field 3 for hints.
  EXPECT_EQ(line.Separator(3), 500);
  EXPECT_EQ(line.Text(3), "");
  EXPECT_EQ(line.Text(4), "P l a n s p i e l m o d u s");
  ASSERT_EQ(m_ledger.Received().size(), 1u);
  EXPECT_EQ(m_ledger.Received()[0].message, platform::WM_SIMSTARTED);

  // The frame cannot be closed now, whatever asks: no question is even put.
  frame.close();
  EXPECT_TRUE(frame.isVisible());
  frame.RunCommand(kCmdExit);
  EXPECT_TRUE(frame.isVisible());

  // Ending it closes the open category window and gives everything back.
  testsupport::RecordingWindow categories;
  frame.CategoryWindowOpened(categories.Handle());
  EXPECT_FALSE(frame.IsButtonEnabled(7));
  frame.RunCommand(kCmdSimulation);
  EXPECT_FALSE(State().simulationMode);
  EXPECT_EQ(m_ends, 1);
  // Ending the simulation asks the category window to close and also clears its handle in the
  // state, so no later message goes to it. Button 7 comes back, while 108, which needs that
  // window, is grey again.
  ASSERT_EQ(categories.Received().size(), 1u);
  EXPECT_EQ(categories.Received()[0].message, platform::WM_CLOSE);
  EXPECT_EQ(State().categoryWindow, platform::kNoWindow);
  EXPECT_TRUE(frame.IsButtonEnabled(7));
  EXPECT_FALSE(frame.IsItemEnabled(108));
  for (int id : {24340, 132, 133, 101, 134, 141}) EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  for (int n : {10, 6, 8, 2, 3}) EXPECT_TRUE(frame.IsButtonEnabled(n)) << n;
  EXPECT_TRUE(frame.CloseAllowed());
  EXPECT_EQ(line.Style(), 0);
  EXPECT_EQ(line.Separator(3), 0);
  EXPECT_EQ(line.Text(4), "");
  EXPECT_EQ(frame.Action(kCmdSimulation)->text().toStdString(), "&Prognose / Planspiel...");
  EXPECT_EQ(m_ledger.Received().back().message, platform::WM_SIMENDED);
}

TEST_F(SimulationTest, ACancelledStartDialogChangesNothing) {
  // The hook reads this member when it is called, so setting it after SetUp is early enough.
  m_startResult = 2;
  Frame().RunCommand(kCmdSimulation);
  EXPECT_EQ(m_starts, 1);
  EXPECT_FALSE(State().simulationMode);
  EXPECT_TRUE(Frame().IsItemEnabled(132));
  // The ledger is told about the simulation after the start has succeeded; a message on cancel
  // would switch its look for nothing.
  EXPECT_TRUE(m_ledger.Received().empty());
}

TEST_F(MainFrameTest, StatesOfTheCategoryWindowSelectionAndDatexJSession) {
  TMainFrame& frame = MakeFrame();
  std::vector<std::unique_ptr<ScopedCommand>> commands;
  // Each item gets a handler, so from here on any grey item is grey because of the frame's state.
  for (int id : {120, 108, 109, 110, 123, 111, 138, 141, 121, 129, 201, 202, 203, 206}) {
    commands.push_back(std::make_unique<ScopedCommand>(id, [] { return 0; }));
  }
  m_responder.ExpectDialog("Confirm_Dlg", platform::IDCANCEL);
  frame.SetupWindow();  // greys the Datex-J page items
  // No window is made for this handle, since the test looks at the greying alone. While a category
  // window is open, 120 and its button 7 are off and the commands that work in that window are on.
  frame.CategoryWindowOpened(42);
  EXPECT_FALSE(frame.IsItemEnabled(120));
  for (int id : {108, 109, 110, 123}) EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  EXPECT_FALSE(frame.IsButtonEnabled(7));
  platform::SendMessage(frame.Handle(), platform::WM_CATWINDOWCLOSED);
  EXPECT_TRUE(frame.IsItemEnabled(120));
  for (int id : {108, 109, 110, 123}) EXPECT_FALSE(frame.IsItemEnabled(id)) << id;
  EXPECT_TRUE(frame.IsButtonEnabled(7));

  frame.ExtendedSelectionStarted();
  for (int id : {111, 138, 141}) EXPECT_FALSE(frame.IsItemEnabled(id)) << id;
  // Button 6 runs 141 and has to be disabled together with the item, or the toolbar would offer
  // what the menu refuses.
  EXPECT_FALSE(frame.IsButtonEnabled(6));
  platform::SendMessage(frame.Handle(), platform::WM_SELECTIONENDED);
  for (int id : {111, 138, 141}) EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  EXPECT_TRUE(frame.IsButtonEnabled(6));

  // Still grey although they have handlers: the page commands need an open session.
  for (int id : {201, 202, 203, 206}) EXPECT_FALSE(frame.IsItemEnabled(id)) << id;
  frame.DatexJSessionOpened();
  EXPECT_FALSE(frame.IsItemEnabled(121));
  EXPECT_FALSE(frame.IsItemEnabled(129));
  for (int id : {201, 202, 203, 206}) EXPECT_TRUE(frame.IsItemEnabled(id)) << id;
  // The message undoes the opening: 121 is offered again and the page commands go back to grey.
  platform::SendMessage(frame.Handle(), platform::WM_DATEXJCLOSED);
  EXPECT_TRUE(frame.IsItemEnabled(121));
  for (int id : {201, 202, 203, 206}) EXPECT_FALSE(frame.IsItemEnabled(id)) << id;
}

}  // namespace
}  // namespace shell
