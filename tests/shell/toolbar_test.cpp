#include "shell/toolbar.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(ToolbarTest, HitTest) {
  TToolbar bar(10, 7001);
  bar.Enable(6, false);
  struct Case {
    int x, y, button;
  };
  const Case cases[] = {
      {0, 0, 1},   {23, 10, 1}, {24, 10, 2}, {239, 19, 10}, {240, 5, 0},
      {5, 20, 0},  {-1, 5, 0},  {5, -1, 0},  {125, 5, 0},  // button 6 is disabled
      {143, 5, 0},                                         // still button 6
      {144, 5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(bar.HitTest(c.x, c.y), c.button);
  }
  EXPECT_EQ(bar.ButtonAt(125, 5), 6);  // there, but disabled
  EXPECT_EQ(bar.BitmapOf(7), 7007);
}

TEST(ToolbarTest, PressReleasedOverAnotherButtonClicksNothing) {
  TToolbar bar(10, 7001);
  EXPECT_EQ(bar.LeftDown(2 * 24 + 5, 5, false), 0);
  EXPECT_EQ(bar.Pressed(), 3);
  EXPECT_TRUE(bar.IsDrawnDown(3));
  bar.MouseMove(3 * 24 + 5, 5, true);
  EXPECT_FALSE(bar.IsDrawnDown(3));
  EXPECT_FALSE(bar.IsDrawnDown(4));
  EXPECT_EQ(bar.LeftUp(3 * 24 + 5, 5), 0);
  EXPECT_EQ(bar.Pressed(), TToolbar::kNone);
  EXPECT_FALSE(bar.IsDrawnDown(3));
  EXPECT_FALSE(bar.IsDrawnDown(4));
}

TEST(ToolbarTest, PressMovedAwayAndBackStillClicks) {
  TToolbar bar(10, 7001);
  bar.LeftDown(5, 5, false);
  bar.MouseMove(5, 40, true);
  EXPECT_FALSE(bar.IsDrawnDown(1));
  bar.MouseMove(6, 6, true);
  EXPECT_TRUE(bar.IsDrawnDown(1));
  EXPECT_EQ(bar.LeftUp(6, 6), 1);
}

TEST(ToolbarTest, AMoveWithoutTheButtonHeldClearsThePress) {
  TToolbar bar(10, 7001);
  bar.LeftDown(5, 5, false);
  bar.MouseMove(5, 5, false);
  EXPECT_EQ(bar.Pressed(), TToolbar::kNone);
  EXPECT_EQ(bar.LeftUp(5, 5), 0);
}

TEST(ToolbarTest, DisabledButtonsGiveNeitherClickNorHelp) {
  TToolbar bar(10, 7001);
  EXPECT_TRUE(bar.Enable(2, false));
  EXPECT_EQ(bar.LeftDown(24 + 3, 3, false), 0);
  EXPECT_EQ(bar.Pressed(), TToolbar::kNone);
  EXPECT_EQ(bar.LeftUp(24 + 3, 3), 0);
  EXPECT_EQ(bar.LeftDown(24 + 3, 3, true), 0);
  // Help mode on an enabled button answers it and presses nothing.
  EXPECT_EQ(bar.LeftDown(2 * 24 + 3, 3, true), 3);
  EXPECT_EQ(bar.Pressed(), TToolbar::kNone);
}

TEST(ToolbarTest, BadIndexesAndDisablingThePressedButton) {
  TToolbar bar(10, 7001);
  EXPECT_FALSE(bar.Enable(0, true));
  EXPECT_FALSE(bar.Enable(11, false));
  EXPECT_FALSE(bar.IsEnabled(11));
  bar.LeftDown(5, 5, false);
  bar.Enable(1, false);
  EXPECT_EQ(bar.Pressed(), TToolbar::kNone);
  EXPECT_EQ(TToolbar(40, 1).Count(), 32);
}

}  // namespace
}  // namespace shell
