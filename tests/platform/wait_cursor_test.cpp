#include "platform/wait_cursor.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RecordingCursor : platform::CursorService {
  std::string log;
  void ShowWait() override { log += "W"; }
  void ShowArrow() override { log += "A"; }
};

TEST(WaitCursorTest, NestedScopesShowTheHourglassOnce) {
  RecordingCursor cursor;
  platform::CursorService* previous = platform::SetCursorService(&cursor);
  {
    platform::WaitCursor outer;
    {
      platform::WaitCursor inner;
      EXPECT_EQ(platform::WaitDepth(), 2);
    }
    EXPECT_EQ(cursor.log, "W");
  }
  EXPECT_EQ(cursor.log, "WA");
  EXPECT_EQ(platform::WaitDepth(), 0);

  // The simulation toggle ends with the arrow while its caller's wait is still alive;
  // that wait must not take a later hourglass down with it.
  {
    platform::WaitCursor command;
    platform::ShowArrowCursor();
    EXPECT_EQ(cursor.log, "WAWA");
    platform::WaitCursor later;
    EXPECT_EQ(platform::WaitDepth(), 1);
  }
  EXPECT_EQ(cursor.log, "WAWAWA");
  EXPECT_EQ(platform::WaitDepth(), 0);
  platform::SetCursorService(previous);
}

}  // namespace
