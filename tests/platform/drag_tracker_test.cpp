/*
 * Checks how a press, moves and a release become either a plain click, which yields no item, or a
 * real drag, which yields the pressed item.
 */
#include "platform/drag_tracker.h"

#include <gtest/gtest.h>

namespace {

struct DragCase {
  const char* name;
  platform::Point release;
  bool real;
};

TEST(DragTrackerTest, OnlyMovesBeyondTenPixelsMakeARealDrag) {
  // Each axis is measured by itself: ten left and ten up is about 14 pixels in a straight line,
  // yet still no drag, while eleven along one axis is enough.
  const DragCase cases[] = {
      {"no move", {100, 100}, false},   {"ten right", {110, 100}, false},
      {"ten up-left", {90, 90}, false}, {"eleven right", {111, 100}, true},
      {"eleven up", {100, 89}, true},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DragTracker drag;
    ASSERT_TRUE(drag.Press({100, 100}, 0x1234));
    drag.Move(c.release);
    const auto item = drag.Release();
    EXPECT_EQ(item.has_value(), c.real);
    if (item) {
      EXPECT_EQ(*item, 0x1234);
    }
    EXPECT_FALSE(drag.Active());
  }
}

TEST(DragTrackerTest, ARealDragStaysRealWhenTheMouseComesBack) {
  platform::DragTracker drag;
  drag.Press({0, 0}, 7);
  EXPECT_TRUE(drag.Move({0, 30}));
  // Only one pixel from the press on each axis, but the threshold was passed before and is not
  // checked anew.
  EXPECT_TRUE(drag.Move({1, 1}));
  EXPECT_EQ(drag.Release(), 7);
}

TEST(DragTrackerTest, OneDragAtATime) {
  platform::DragTracker drag;
  EXPECT_TRUE(drag.Press({0, 0}, 1));
  EXPECT_FALSE(drag.Press({5, 5}, 2));
  drag.Move({50, 0});
  EXPECT_EQ(drag.Release(), 1);
  EXPECT_FALSE(drag.Release());  // nothing runs any more
}

}  // namespace
