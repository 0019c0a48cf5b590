#pragma once

// `Today`, the program's current date: every date default and the pending-bookings
// run use it. The shell sets it at start from "-d:" or the system date; tests pin it
// with ScopedToday. Until set, it is the system date.

#include "base/date.h"

namespace platform {

base::TDate Today();
void SetToday(base::TDate today);

// The local date of the system clock.
base::TDate SystemDate();

struct TimeOfDay {
  int hour = 0;    // 0 ... 23
  int minute = 0;  // 0 ... 59
};
// The local time of the system clock, or the pinned time.
TimeOfDay CurrentTime();
void PinTime(TimeOfDay time);
void UnpinTime();

class ScopedToday {
public:
  explicit ScopedToday(base::TDate today);
  ~ScopedToday();
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;

private:
  base::TDate m_previous;
  bool m_wasSet;
};

}  // namespace platform
