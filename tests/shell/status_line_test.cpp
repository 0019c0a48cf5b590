#include "shell/status_line.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

TEST(StatusLineTest, FieldSpansFollowTheSeparators) {
  TStatusLine line;
  line.SetStatus(75, 121, 0, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  const int width = 800;
  EXPECT_EQ(line.FieldSpan(1, width), (StatusSpan{4, 75}));
  EXPECT_EQ(line.FieldSpan(2, width), (StatusSpan{82, 121}));
  EXPECT_EQ(line.FieldSpan(3, width), (StatusSpan{128, width - 3}));
  EXPECT_TRUE(line.SeparatorVisible(1, width));
  EXPECT_TRUE(line.SeparatorVisible(2, width));
  EXPECT_FALSE(line.SeparatorVisible(3, width));

  // Simulation mode: a third separator at 500 ends field 3 and starts field 4.
  line.SetSeparator(3, 500);
  EXPECT_EQ(line.FieldSpan(3, width), (StatusSpan{128, 500}));
  EXPECT_EQ(line.FieldSpan(4, width), (StatusSpan{507, width - 3}));
  // A separator beyond the width lets its field reach to the edge, and is not drawn
  // within 8 pixels of the right end.
  EXPECT_EQ(line.FieldSpan(3, 450), (StatusSpan{128, 447}));
  EXPECT_FALSE(line.SeparatorVisible(3, 508));
  EXPECT_TRUE(line.SeparatorVisible(3, 509));
}

TEST(StatusLineTest, OutOfRangeFieldsAndSeparatorsChangeNothing) {
  TStatusLine line;
  EXPECT_EQ(line.SetFieldAlign(5, 1), StatusError::IllegalField);
  EXPECT_EQ(line.SetFieldAlign(0, 1), StatusError::IllegalField);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(line.Align(i), kAlignCentre);
  EXPECT_EQ(line.SetSeparator(4, 10), StatusError::IllegalField);
  EXPECT_EQ(line.ShowStatusText(0, "x"), StatusError::IllegalField);
  EXPECT_EQ(line.SetFieldColour(5, Rgb{1, 2, 3}), StatusError::IllegalField);
  EXPECT_EQ(line.Highlighted(), 0);
  EXPECT_STREQ(StatusErrorText(StatusError::IllegalField), "Illegal Field specified!");
  EXPECT_EQ(line.SetStatusStyle(17), StatusError::IllegalStyle);
  EXPECT_EQ(line.Style(), 0);
  EXPECT_EQ(line.SetStatusStyle(7), StatusError::None);
  EXPECT_EQ(line.Style(), 7);
}

TEST(StatusLineTest, BlockingTwiceAndUnblockingAnUnblockedLine) {
  TStatusLine line;
  EXPECT_EQ(line.Unblock(), StatusError::NotBlocked);
  EXPECT_EQ(line.Block(), StatusError::None);
  EXPECT_EQ(line.Block(), StatusError::AlreadyBlocked);
  EXPECT_TRUE(line.IsBlocked());
  EXPECT_EQ(line.Unblock(), StatusError::None);
  EXPECT_STREQ(StatusErrorText(StatusError::AlreadyBlocked), "Statusline already blocked!");
  EXPECT_STREQ(StatusErrorText(StatusError::NotBlocked), "Statusline not blocked!");
}

TEST(StatusLineTest, SetStatusKeepsWhatIsMarkedUnchanged) {
  TStatusLine line;
  line.SetStatus(75, 121, 0, "01.02.1995", "12:00", "RALO Kassiopa", "");
  line.SetStatus(-1, -1, 500, std::nullopt, std::nullopt, "", "P l a n s p i e l m o d u s");
  EXPECT_EQ(line.Separator(1), 75);
  EXPECT_EQ(line.Separator(3), 500);
  EXPECT_EQ(line.Text(1), "01.02.1995");
  EXPECT_EQ(line.Text(3), "");
  EXPECT_EQ(line.Text(4), "P l a n s p i e l m o d u s");
}

TEST(StatusLineTest, TextsAreCutTo255CharactersAndHighlighted) {
  TStatusLine line;
  std::string umlauts;
  for (int i = 0; i < 300; ++i) umlauts += "ä";
  line.ShowStatusText(3, umlauts);
  EXPECT_EQ(line.Text(3).size(), 255u * 2);
  EXPECT_EQ(line.Highlighted(), 3);
  EXPECT_EQ(line.DrawColour(3), TStatusLine::kHighlight);
  line.SetFieldColour(3, Rgb{200, 0, 0});
  line.ClearHighlight();
  EXPECT_EQ(line.DrawColour(3), (Rgb{200, 0, 0}));
}

TEST(StatusLineTest, StylesHaveSeventeenFills) {
  EXPECT_EQ(TStatusLine::StyleFill(0), (Rgb{192, 192, 192}));
  EXPECT_NE(TStatusLine::StyleFill(7), TStatusLine::StyleFill(0));
  EXPECT_TRUE(TStatusLine::IsValidStyle(16));
  EXPECT_FALSE(TStatusLine::IsValidStyle(-1));
}

}  // namespace
}  // namespace shell
