#include "datexj/ui/datexj_window.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "datexj/configuration_rules.h"
#include "datexj/datexj_libraries.h"
#include "datexj/datexj_service_process.h"
#include "datexj/modem_list.h"
#include "platform/help_context.h"
#include "platform/profile.h"
#include "platform/timers.h"
#include "platform/window_messages.h"
#include "support/counting_beeper.h"
#include "support/recording_window.h"
#include "support/scripted_responder.h"
#include "support/temp_data_dir.h"

namespace datexjui {
namespace {

// The program's timers run by hand here: each round moves them on by 100 ms.
platform::ManualTimerService g_timers;

void ProcessFor(int ms, const std::function<bool()>& done = {}) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    g_timers.Advance(std::chrono::milliseconds(100));
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    platform::DeliverPostedMessages();
    if (done && done()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

class DatexJWindowTest : public ::testing::Test {
protected:
  DatexJWindowTest() { m_previousTimers = platform::SetTimerService(&g_timers); }
  ~DatexJWindowTest() override {
    platform::SetTimerService(m_previousTimers);
    datexj::TerminalLibrary().Free();
    platform::SetProfilePath({});
  }
  platform::TimerService* m_previousTimers = nullptr;
  testsupport::TempDataDir m_dir;
  testsupport::CountingBeeper m_beeps;
};

TEST_F(DatexJWindowTest, MissingLibraryIsReportedAtEveryAttempt) {
  testsupport::ScriptedResponder responder;
  const std::string text = "Achtung es gab einen Fehler beim Laden der BTX-DLL  Dll - Handle = 2";
  responder.ExpectBox("RALO", text).ExpectBox("RALO", text);
  EXPECT_EQ(OpenDatexJWindow(nullptr, datexj::DatexJParams{}), nullptr);
  EXPECT_EQ(OpenDatexJWindow(nullptr, datexj::DatexJParams{}), nullptr);
  EXPECT_FALSE(DatexJConnectionOpen());
  EXPECT_EQ(m_beeps.Count(), 2);
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Exclamation);
}

TEST_F(DatexJWindowTest, LearningLibraryBeepsAndReportsItsLoadFailure) {
  testsupport::ScriptedResponder responder;
  responder.ExpectBox(
      "RALO", "Achtung es gab einen Fehler beim Laden der Lrn - DLL         Dll - Handle = 2");
  EXPECT_FALSE(datexj::BindLearningLibrary());
  EXPECT_EQ(m_beeps.Count(), 2);  // the binding's own beep and the failure's
  EXPECT_FALSE(datexj::LearningLibrary().Bound());
}

TEST_F(DatexJWindowTest, ConnectsThroughTheProfileLineAndHangsUpFromTheKeypad) {
  testsupport::DatexJServiceProcess service(KASSIOPA_DATEXJ_SERVICE);
  ASSERT_GT(service.Port(), 0);
  std::filesystem::copy_file(KASSIOPA_TERMINAL_LIBRARY, m_dir.File("VavIda.DLL"));
  platform::SetProfilePath(m_dir.File("win.ini"));
  ASSERT_TRUE(platform::WriteProfileString("Datex-J", "COM2", service.Line()));

  datexj::DatexJParams params;
  datexj::ApplyModem(datexj::DeliveredModemList().entries.front(), params);
  params.ComPort = 2;
  params.PhoneNumber = "01910";
  params.AutoDial = true;
  params.AutoLogin = true;
  params.ConnectionId = "000012345678";
  params.CoUserNo = "0001";
  params.Password = "geheim";
  params.StartPage = "\x13ralo\r";

  testsupport::RecordingWindow frame;
  platform::SetFrameWindow(frame.Handle());
  QWidget parent;
  parent.resize(800, 600);
  TDatexJWindow* window = OpenDatexJWindow(&parent, params);
  ASSERT_NE(window, nullptr);
  window->show();
  EXPECT_TRUE(DatexJConnectionOpen());
  EXPECT_EQ(window->windowTitle().toStdString(), "RALO - BTX Banking");
  EXPECT_EQ(window->MaxWidth(), 795);
  EXPECT_EQ(window->MaxHeight(), 585);
  EXPECT_EQ(window->minimumSize(), QSize(498, 277));

  // The keypad: 16 buttons in their places.
  TDatexJKeypad* keypad = window->Keypad();
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->geometry(), QRect(498, 0, 90, 172));
  const char* labels[] = {"1", "2", "3", "4", "5",  "6",   "7",    "8",
                          "9", "*", "0", "#", "19", "DCT", "Dial", "Hangup"};
  for (int i = 0; i < 16; ++i) {
    auto* button = keypad->findChild<QPushButton*>(QStringLiteral("id%1").arg(101 + i));
    ASSERT_NE(button, nullptr) << i;
    EXPECT_EQ(button->text().toStdString(), labels[i]);
  }
  EXPECT_EQ(keypad->findChild<QPushButton*>(QStringLiteral("id116"))->geometry(),
            QRect(46, 124, 38, 21));

  // The modem dialogue and the log-in ran when the window was made; the 500 ms timer
  // brings the pages in.
  ProcessFor(5000, [&] { return window->Done(); });
  ASSERT_TRUE(window->Done());
  WaitForDatexJ(window);  // Done is set: returns at once and clears it
  EXPECT_FALSE(window->Done());
  ProcessFor(
      5000, [&] { return window->ReadRow(1, 1, 40).find("RALO Bankzugang") != std::string::npos; });
  EXPECT_NE(window->ReadRow(1, 1, 40).find("RALO Bankzugang"), std::string::npos);
  SendDatexJKeys("1\r");
  ProcessFor(3000, [] {
    return ReadDatexJRow(1, 1, 40).find("Bankzugang") != std::string::npos &&
           ReadDatexJRow(1, 1, 40).find("Demo-Bank") != std::string::npos;
  });
  EXPECT_NE(ReadDatexJRow(1, 1, 40).find("Demo-Bank  Bankzugang"), std::string::npos);

  // "Hangup" closes the window and the connection.
  keypad->findChild<QPushButton*>(QStringLiteral("id116"))->click();
  ProcessFor(2000, [] { return !DatexJConnectionOpen(); });
  EXPECT_FALSE(DatexJConnectionOpen());
  ProcessFor(500, [&] { return service.Record().find("HANGUP") != std::string::npos; });
  EXPECT_NE(service.Record().find("LOGIN ok"), std::string::npos);

  // The terminal's status texts went to the frame's status line, and its closing too.
  std::vector<std::string> texts;
  bool closed = false;
  for (const testsupport::ReceivedMessage& m : frame.Received()) {
    if (m.message == platform::WM_STATUSTEXT) texts.push_back(m.text);
    if (m.message == platform::WM_DATEXJCLOSED) closed = true;
  }
  EXPECT_NE(std::find(texts.begin(), texts.end(), "RALO - Btx Wähle 01910..."), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(),
                      "RALO - Btx Verbindung hergestellt; Anmeldung gesendet."),
            texts.end());
  EXPECT_TRUE(closed);
  platform::SetFrameWindow(platform::kNoWindow);
}

TEST_F(DatexJWindowTest, InTheClientAreaBothAreChildWindows) {
  testsupport::DatexJServiceProcess service(KASSIOPA_DATEXJ_SERVICE);
  std::filesystem::copy_file(KASSIOPA_TERMINAL_LIBRARY, m_dir.File("VavIda.DLL"));
  platform::SetProfilePath(m_dir.File("win.ini"));
  ASSERT_TRUE(platform::WriteProfileString("Datex-J", "COM1", service.Line()));
  QMdiArea area;
  area.resize(900, 700);
  area.show();
  datexj::DatexJParams params;  // no automatic dial: the keypad's "Dial" does it
  datexj::ApplyModem(datexj::DeliveredModemList().entries.front(), params);
  params.PhoneNumber = "01910";
  TDatexJWindow* window = OpenDatexJWindow(&area, params);
  ASSERT_NE(window, nullptr);
  window->show();
  ASSERT_EQ(area.subWindowList().size(), 2);
  auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->pos(), QPoint(0, 0));
  EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  window->Keypad()->findChild<QPushButton*>(QStringLiteral("id115"))->click();
  ProcessFor(5000,
             [&] { return window->ReadRow(1, 1, 40).find("Anmeldung") != std::string::npos; });
  EXPECT_NE(window->ReadRow(1, 1, 40).find("Datex-J  Anmeldung"), std::string::npos);
  window->Keypad()->findChild<QPushButton*>(QStringLiteral("id116"))->click();
  ProcessFor(2000, [&] { return area.subWindowList().isEmpty(); });
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_FALSE(DatexJConnectionOpen());
}

}  // namespace
}  // namespace datexjui
