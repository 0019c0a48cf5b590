#pragma once

// One-shot timers addressed by (window, timer id), as the frame's timers 1000, 1111,
// 1200 and 2000. When a timer expires, the window receives WM_TIMER with wParam = id.
// Starting a timer that runs already restarts it with the new interval. A timer whose
// window has gone away is dropped.

#include <chrono>
#include <cstdint>
#include <map>
#include <utility>

#include "platform/message_layer.h"

namespace platform {

using TimerId = std::uint32_t;

class TimerService {
public:
  virtual ~TimerService() = default;
  virtual void Start(WindowHandle window, TimerId id, std::chrono::milliseconds interval) = 0;
  virtual void Kill(WindowHandle window, TimerId id) = 0;
  virtual bool IsRunning(WindowHandle window, TimerId id) const = 0;
};

// The installed service (a ManualTimerService until the Qt platform installs its own).
TimerService& Timers();
TimerService* SetTimerService(TimerService* service);  // nullptr: the built-in manual one

inline void StartTimer(WindowHandle window, TimerId id, std::chrono::milliseconds interval) {
  Timers().Start(window, id, interval);
}
inline void KillTimer(WindowHandle window, TimerId id) {
  Timers().Kill(window, id);
}

// A timer service driven by hand: time moves only through Advance. Expired timers are
// sent WM_TIMER in order of their due time (ties: order of starting).
class ManualTimerService : public TimerService {
public:
  void Start(WindowHandle window, TimerId id, std::chrono::milliseconds interval) override;
  void Kill(WindowHandle window, TimerId id) override;
  bool IsRunning(WindowHandle window, TimerId id) const override;

  // Moves the clock on by `step` and fires what falls due; answers how many fired.
  int Advance(std::chrono::milliseconds step);
  std::chrono::milliseconds Now() const { return m_now; }

private:
  struct Entry {
    std::chrono::milliseconds due;
    std::uint64_t sequence;
  };
  std::chrono::milliseconds m_now{0};
  std::uint64_t m_sequence = 0;
  std::map<std::pair<WindowHandle, TimerId>, Entry> m_timers;
};

}  // namespace platform
