/*
 * Draws the same swatch without and with focus into recording contexts and compares the recorded
 * lines.
 */
#include "safety/colour_swatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/recording_draw_context.h"

namespace safety {
namespace {

TEST(ColourSwatchTest, FillsTheInsetRectangleAndFramesTheFocusedItem) {
  platform::RecordingDrawContext plain;
  DrawColourSwatch(plain, {0, 20, 100, 40}, 10, false);
  platform::RecordingDrawContext focused;
  DrawColourSwatch(focused, {0, 20, 100, 40}, 10, true);

  ASSERT_EQ(plain.Lines().size(), 1u);
  // From {0,20,100,40} the first two values grow by 1 and the last shrinks by 2; the focus frame
  // comes last and uses the full rectangle.
  EXPECT_NE(plain.Lines()[0].find("[1,21,100,38]"), std::string::npos) << plain.Lines()[0];
  EXPECT_NE(plain.Lines()[0].find("#ff0000"), std::string::npos) << plain.Lines()[0];
  ASSERT_GT(focused.Lines().size(), 1u);
  EXPECT_EQ(focused.Lines()[0], plain.Lines()[0]);
  EXPECT_NE(focused.Lines().back().find("[0,20,100,40]"), std::string::npos) << focused.Text();
}

}  // namespace
}  // namespace safety
