#include "platform/timers.h"

#include <gtest/gtest.h>

#include "support/recording_window.h"

namespace {

using namespace std::chrono_literals;
using testsupport::RecordingWindow;

std::vector<platform::WParam> FiredIds(const RecordingWindow& window) {
  std::vector<platform::WParam> ids;
  for (const auto& m : window.Received()) {
    if (m.message == platform::WM_TIMER) ids.push_back(m.wParam);
  }
  return ids;
}

TEST(ManualTimerServiceTest, FramesTimersFireOnceInDueOrder) {
  platform::ManualTimerService timers;
  RecordingWindow frame;
  timers.Start(frame.Handle(), 1000, 60000ms);
  timers.Start(frame.Handle(), 1111, 1000ms);
  timers.Start(frame.Handle(), 2000, 2000ms);

  EXPECT_EQ(timers.Advance(999ms), 0);
  EXPECT_EQ(timers.Advance(1ms), 1);
  EXPECT_EQ(FiredIds(frame), (std::vector<platform::WParam>{1111}));
  EXPECT_FALSE(timers.IsRunning(frame.Handle(), 1111));
  EXPECT_EQ(timers.Advance(100000ms), 2);
  EXPECT_EQ(FiredIds(frame), (std::vector<platform::WParam>{1111, 2000, 1000}));
  EXPECT_EQ(timers.Advance(100000ms), 0);  // one-shot: nothing comes again
}

TEST(ManualTimerServiceTest, RestartKillAndStartFromTheHandler) {
  platform::ManualTimerService timers;
  RecordingWindow line;
  RecordingWindow other;
  // The status line restarts 1200 on every new text: it fires one second after the last.
  timers.Start(line.Handle(), 1200, 1000ms);
  timers.Advance(600ms);
  timers.Start(line.Handle(), 1200, 1000ms);
  EXPECT_EQ(timers.Advance(999ms), 0);
  EXPECT_EQ(timers.Advance(1ms), 1);

  // The same id on another window is another timer; killing one leaves the other.
  timers.Start(line.Handle(), 7, 10ms);
  timers.Start(other.Handle(), 7, 10ms);
  timers.Kill(line.Handle(), 7);
  timers.Advance(10ms);
  EXPECT_EQ(FiredIds(line), (std::vector<platform::WParam>{1200}));
  EXPECT_EQ(FiredIds(other), (std::vector<platform::WParam>{7}));

  // A handler may start its timer again; it fires in the same Advance when due.
  int fired = 0;
  line.SetAnswerer([&](const testsupport::ReceivedMessage& m) {
    if (m.message == platform::WM_TIMER && m.wParam == 1100 && ++fired < 3) {
      timers.Start(line.Handle(), 1100, 2000ms);
    }
    return 0;
  });
  timers.Start(line.Handle(), 1100, 2000ms);
  EXPECT_EQ(timers.Advance(10000ms), 3);
  EXPECT_EQ(fired, 3);
}

TEST(ManualTimerServiceTest, ATimerOfAWindowThatIsGoneIsDropped) {
  platform::ManualTimerService timers;
  platform::WindowHandle gone;
  {
    RecordingWindow window;
    gone = window.Handle();
    timers.Start(gone, 2000, 10ms);
  }
  EXPECT_EQ(timers.Advance(20ms), 1);  // fired into nothing, without harm
}

}  // namespace
