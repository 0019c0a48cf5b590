#pragma once

// Runs the Qt event loop until `done` answers true; answers false when that has not
// happened within `limit` (a safety net against a hanging test, not a timing
// expectation). Blocks in the event loop while waiting, without sleeping.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <functional>

namespace qttest {

inline bool ProcessEventsUntil(const std::function<bool()>& done, int limitMs = 10000) {
  QDeadlineTimer deadline(limitMs);
  // A coarse timer wakes the loop now and then so the deadline is seen.
  QTimer wake;
  wake.start(50);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }
  return true;
}

}  // namespace qttest
