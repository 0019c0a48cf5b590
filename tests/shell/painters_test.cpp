// What the status line, the toolbar and the month calendar paint, against golden files
// of the recording drawing context.

#include <gtest/gtest.h>

#include "platform/recording_draw_context.h"
#include "shell/golden_helper.h"
#include "shell/kal_painter.h"
#include "shell/status_line_painter.h"
#include "shell/toolbar_painter.h"

namespace shell {
namespace {

TEST(PaintersTest, StatusLineWithTheStartTexts) {
  TStatusLine line;
  line.SetStatus(75, 121, 0, "31.12.1999", "12:34", "RALO Kassiopa", "");
  line.SetFieldAlign(3, kAlignLeft);
  platform::RecordingDrawContext dc;
  PaintStatusLine(dc, line, 640);
  EXPECT_EQ(dc.Text(), shelltest::Golden("status_line.draw.golden", dc.Text()));
  // The field texts lie in their fields.
  bool found = false;
  for (const std::string& l : dc.Lines()) {
    if (l.find("RALO Kassiopa") != std::string::npos) {
      EXPECT_NE(l.find("[128,0,637,23]"), std::string::npos) << l;
      found = true;
    }
  }
  // Without this the test would pass when no recorded line contains the text, as the rectangle is
  // compared only inside the loop.
  EXPECT_TRUE(found);
}

TEST(PaintersTest, StatusLineInSimulationStyleWithAHighlight) {
  TStatusLine line;
  line.SetStatus(75, 121, 500, "31.12.1999", "12:34", "", "P l a n s p i e l m o d u s");
  line.SetStatusStyle(7);
  line.ShowStatusText(3, "Hinweis");
  platform::RecordingDrawContext dc;
  PaintStatusLine(dc, line, 640);
  EXPECT_EQ(dc.Text(), shelltest::Golden("status_line_simulation.draw.golden", dc.Text()));
  line.Block();
  // A fresh context is needed, since the first one still holds the lines of the unblocked
  // painting.
  platform::RecordingDrawContext blocked;
  PaintStatusLine(blocked, line, 640);
  EXPECT_TRUE(blocked.Lines().empty());
}

TEST(PaintersTest, ToolbarWithAPressedADisabledAndAMissingPicture) {
  TToolbar bar(10, 7001);
  bar.Enable(2, false);
  // With buttons 24 wide, x = 2 * 24 + 4 = 52 lies 4 pixels inside the third one.
  bar.LeftDown(2 * 24 + 4, 4, false);  // button 3 pressed
  platform::RecordingDrawContext dc;
  // The callback tells the painter which pictures exist. Ids run on from 7001, so refusing 7007
  // leaves button 7 without its picture.
  PaintToolbar(dc, bar, 300, [](int id) { return id != 7007; });
  EXPECT_EQ(dc.Text(), shelltest::Golden("toolbar.draw.golden", dc.Text()));
  int missing = 0;
  int masks = 0;
  for (const std::string& l : dc.Lines()) {
    if (l.find("shell/Toolbar_Missing") != std::string::npos) {
      ++missing;
      EXPECT_NE(l.find("[145,1,165,17]"), std::string::npos) << l;  // button 7 at x 144
    }
    if (l.find("shell/Toolbar_Mask") != std::string::npos) ++masks;
  }
  EXPECT_EQ(missing, 1);
  // Exactly one mask for ten buttons: masking the whole bar, or leaving out the mask, would fail
  // here.
  EXPECT_EQ(masks, 1);
}

// 1 January 2000 was a Saturday, so the 31 days spread over six week rows whether weeks begin on
// Sunday (6 + 31 = 37 cells) or on Monday (5 + 31 = 36 cells).
TEST(PaintersTest, CalendarOfJanuary2000) {
  TKalState state = TKalState::For(base::TDate{1, 1, 2000});
  platform::RecordingDrawContext dc;
  PaintKal(dc, state);
  EXPECT_EQ(dc.Text(), shelltest::Golden("calendar.draw.golden", dc.Text()));
}

}  // namespace
}  // namespace shell
