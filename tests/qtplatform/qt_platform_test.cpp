#include "qtplatform/qt_platform.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include "event_loop_helper.h"
#include "platform/help_context.h"
#include "platform/program_starter.h"
#include "platform/wait_cursor.h"
#include "qtplatform/help_key_filter.h"
#include "qtplatform/list_box_handle.h"
#include "qtplatform/window_base.h"

namespace {

using namespace std::chrono_literals;

// A program window that logs every message it receives.
class LogWindow : public QWidget, public qtplatform::TWindowBase {
public:
  LogWindow() : TWindowBase(this) {}
  struct Entry {
    platform::MessageId message;
    platform::WParam wParam;
  };
  std::vector<Entry> log;

  platform::LResult HandleMessage(platform::MessageId message, platform::WParam wParam,
                                  platform::LParam lParam) override {
    log.push_back({message, wParam});
    return TWindowBase::HandleMessage(message, wParam, lParam);
  }
  std::vector<platform::WParam> Timers() const {
    std::vector<platform::WParam> ids;
    for (const Entry& e : log) {
      if (e.message == platform::WM_TIMER) ids.push_back(e.wParam);
    }
    return ids;
  }
};

class QtPlatformTest : public ::testing::Test {
protected:
  qtplatform::QtPlatform m_platform;
};

TEST_F(QtPlatformTest, SendIsImmediatePostWaitsForTheEventLoopInOrder) {
  LogWindow window;
  std::vector<std::string> order;
  // An event that was waiting before the posts is handled before them.
  QMetaObject::invokeMethod(
      &window, [&] { order.push_back("queued call"); }, Qt::QueuedConnection);
  window.Post(platform::WM_LEDGERRELOAD);
  window.Post(platform::WM_LEDGERSELECT, 2);
  window.Send(platform::WM_LEDGERGETMODE);
  ASSERT_EQ(window.log.size(), 1u);
  EXPECT_EQ(window.log[0].message, platform::WM_LEDGERGETMODE);

  QMetaObject::invokeMethod(
      &window, [&] { order.push_back("after posts: " + std::to_string(window.log.size())); },
      Qt::QueuedConnection);
  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order[0], "queued call");
  EXPECT_EQ(order[1], "after posts: 3");
  EXPECT_EQ(window.log[1].message, platform::WM_LEDGERRELOAD);
  EXPECT_EQ(window.log[2].message, platform::WM_LEDGERSELECT);
  EXPECT_EQ(window.log[2].wParam, 2u);
}

TEST_F(QtPlatformTest, APostToAWindowThatDiesMeanwhileIsDropped) {
  auto* window = new LogWindow;
  const platform::WindowHandle handle = window->Handle();
  EXPECT_TRUE(platform::PostMessage(handle, platform::WM_LEDGERRELOAD));
  delete window;
  LogWindow survivor;
  survivor.Post(platform::WM_SIMENDED);
  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return !survivor.log.empty(); }));
  EXPECT_EQ(platform::PostedMessageCount(), 0u);
  EXPECT_EQ(survivor.log.size(), 1u);
}

TEST_F(QtPlatformTest, OneShotTimersByIdArriveAsWmTimer) {
  LogWindow frame;
  frame.SetTimer(1000, 60000ms);
  frame.SetTimer(2000, 20ms);
  frame.SetTimer(1111, 1ms);
  // Killed before it is due: it never comes, although it would have been the first.
  frame.SetTimer(1200, 0ms);
  frame.KillTimer(1200);
  EXPECT_TRUE(platform::Timers().IsRunning(frame.Handle(), 1000));
  EXPECT_FALSE(platform::Timers().IsRunning(frame.Handle(), 1200));

  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return frame.Timers().size() == 2; }));
  EXPECT_EQ(frame.Timers(), (std::vector<platform::WParam>{1111, 2000}));
  EXPECT_FALSE(platform::Timers().IsRunning(frame.Handle(), 1111));
  EXPECT_TRUE(platform::Timers().IsRunning(frame.Handle(), 1000));

  // Restarted from its own handler, as the picture timer 1100 is.
  frame.SetTimer(1111, 1ms);
  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return frame.Timers().size() == 3; }));
  frame.KillTimer(1000);
  EXPECT_FALSE(platform::Timers().IsRunning(frame.Handle(), 1000));
}

TEST_F(QtPlatformTest, WmCloseClosesTheWindow) {
  LogWindow window;
  window.show();
  ASSERT_TRUE(window.isVisible());
  window.Post(platform::WM_CLOSE);
  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return !window.isVisible(); }));
  EXPECT_EQ(qtplatform::TWindowBase::WidgetOf(window.Handle()), &window);
  QWidget child(&window);
  EXPECT_EQ(qtplatform::TWindowBase::HandleOf(&child), window.Handle());
}

TEST_F(QtPlatformTest, WaitCursorIsTheOverrideCursor) {
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  {
    platform::WaitCursor wait;
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    platform::WaitCursor nested;
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtPlatformTest, ProgramsStartWithArgumentListsOnly) {
  EXPECT_EQ(platform::StartProgram({"kassiopa-no-such-program", {}, {}}), 0);
  EXPECT_GT(platform::StartProgram({"true", {"; rm -rf /", "$(id)"}, {}}), 0);
}

TEST_F(QtPlatformTest, F1InADialogPostsTheHelpContextToTheFrame) {
  LogWindow frame;
  platform::SetFrameWindow(frame.Handle());
  qtplatform::HelpKeyFilter filter;
  qApp->installEventFilter(&filter);
  platform::SetCurrentHelpContext(2052);

  QDialog dialog;
  QWidget field(&dialog);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QCoreApplication::sendEvent(&field, &f1);
  QWidget plain;  // F1 outside dialogs and menus is the frame's own shortcut
  QCoreApplication::sendEvent(&plain, &f1);
  QKeyEvent shiftF1(QEvent::KeyPress, Qt::Key_F1, Qt::ShiftModifier);
  QCoreApplication::sendEvent(&field, &shiftF1);

  ASSERT_TRUE(qttest::ProcessEventsUntil([&] { return !frame.log.empty(); }));
  QCoreApplication::processEvents();
  ASSERT_EQ(frame.log.size(), 1u);
  EXPECT_EQ(frame.log[0].message, platform::WM_HELPREQUEST);
  EXPECT_EQ(frame.log[0].wParam, 2052u);

  qApp->removeEventFilter(&filter);
  platform::SetCurrentHelpContext(0);
  platform::SetFrameWindow(platform::kNoWindow);
}

TEST_F(QtPlatformTest, AListBoxHandleAnswersSelectionQueries) {
  QListWidget list;
  list.setSelectionMode(QAbstractItemView::ExtendedSelection);
  list.addItems({"a", "b", "c"});
  qtplatform::ListBoxHandle handle(&list);
  EXPECT_EQ(platform::SendMessage(handle.Handle(), platform::LB_GETCOUNT), 3);
  EXPECT_EQ(platform::SendMessage(handle.Handle(), platform::LB_GETSELCOUNT), 0);
  EXPECT_EQ(platform::SendMessage(handle.Handle(), platform::LB_GETCURSEL), -1);
  list.item(0)->setSelected(true);
  list.item(2)->setSelected(true);
  list.setCurrentRow(2, QItemSelectionModel::Select);
  EXPECT_EQ(platform::SendMessage(handle.Handle(), platform::LB_GETSELCOUNT), 2);
  EXPECT_EQ(platform::SendMessage(handle.Handle(), platform::LB_GETCURSEL), 2);
}

}  // namespace
