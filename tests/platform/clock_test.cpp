/*
 * Checks that date and time can be pinned for tests and that the real clock returns afterwards;
 * nested date scopes give back the outer date in turn.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockTest, ScopedTodayPinsAndRestores) {
  const base::TDate system = platform::SystemDate();
  EXPECT_GE(system.year, 2020);
  {
    platform::ScopedToday outer(base::TDate{31, 12, 1999});
    EXPECT_EQ(platform::Today(), (base::TDate{31, 12, 1999}));
    {
      platform::ScopedToday inner(base::TDate{1, 1, 1995});
      EXPECT_EQ(platform::Today(), (base::TDate{1, 1, 1995}));
    }
    EXPECT_EQ(platform::Today(), (base::TDate{31, 12, 1999}));
  }
  // Not set before the scopes: the system date again.
  const base::TDate after = platform::Today();
  // The second comparison covers a run across midnight, when the date read at the start is already
  // yesterday's.
  EXPECT_TRUE(after == system || after == platform::SystemDate());
}

TEST(ClockTest, PinnedTime) {
  platform::PinTime({9, 5});
  EXPECT_EQ(platform::CurrentTime().hour, 9);
  EXPECT_EQ(platform::CurrentTime().minute, 5);
  platform::UnpinTime();
  const platform::TimeOfDay now = platform::CurrentTime();
  EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60);
}

}  // namespace
