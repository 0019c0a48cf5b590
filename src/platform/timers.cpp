#include "platform/timers.h"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

ManualTimerService& BuiltIn() {
  static ManualTimerService service;
  return service;
}

TimerService* g_service = nullptr;

}  // namespace

TimerService& Timers() {
  return g_service != nullptr ? *g_service : BuiltIn();
}

TimerService* SetTimerService(TimerService* service) {
  TimerService* previous = g_service;
  g_service = service;
  return previous;
}

void ManualTimerService::Start(WindowHandle window, TimerId id,
                               std::chrono::milliseconds interval) {
  m_timers[{window, id}] =
      Entry{m_now + std::max(interval, std::chrono::milliseconds{0}), m_sequence++};
}

void ManualTimerService::Kill(WindowHandle window, TimerId id) {
  m_timers.erase({window, id});
}

bool ManualTimerService::IsRunning(WindowHandle window, TimerId id) const {
  return m_timers.count({window, id}) != 0;
}

int ManualTimerService::Advance(std::chrono::milliseconds step) {
  const std::chrono::milliseconds end = m_now + step;
  int fired = 0;
  for (;;) {
    // The earliest due timer; a handler may start or kill timers, so look afresh.
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
      if (it->second.due > end) continue;
      if (next == m_timers.end() || it->second.due < next->second.due ||
          (it->second.due == next->second.due && it->second.sequence < next->second.sequence)) {
        next = it;
      }
    }
    if (next == m_timers.end()) break;
    const auto [window, id] = next->first;
    m_now = std::max(m_now, next->second.due);
    m_timers.erase(next);  // one-shot: gone before its handler runs
    ++fired;
    SendMessage(window, WM_TIMER, id, 0);
  }
  m_now = end;
  return fired;
}

}  // namespace platform
