/*
 * Tests the draw context that paints nothing and writes each call as one line of text. Drawing
 * code can then be checked by comparing transcripts. The first test makes a call of nearly each
 * kind and compares the whole transcript at once, so a missing, additional or reordered line
 * fails. The second pins the simple text measure, which needs no real font.
 */
#include "platform/recording_draw_context.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordingDrawContextTest, OneReadableLinePerCall) {
  platform::RecordingDrawContext dc({800, 600}, 96);
  dc.SetPen({platform::PenStyle::Dash, 2, {255, 0, 0}});
  dc.SetBrush({platform::BrushStyle::Cross, {0, 0, 128}, {}});
  dc.SetBrush({platform::BrushStyle::Pattern, {}, "TuvoWinBkGnd"});
  dc.SetBrush({platform::BrushStyle::Null, {}, {}});
  dc.SetFont({"Arial", -16, 700, 900, true, false});
  dc.SetTextColor({0, 0, 128});
  // The colour is left out of the line for a transparent background, but written for an opaque
  // one.
  dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
  dc.SetBackground(platform::BackgroundMode::Opaque, {192, 192, 192});
  dc.DrawLine({10, 20}, {30, 40});
  dc.DrawPolyline({{0, 0}, {5, 5}, {10, 0}});
  dc.DrawPolygon({{0, 0}, {5, 5}});
  dc.DrawRectangle({1, 2, 3, 4});
  dc.FillRect({0, 0, 20, 23}, {platform::BrushStyle::Solid, {0, 128, 0}, {}});
  dc.DrawEllipse({0, 0, 100, 50});
  dc.DrawPie({0, 0, 100, 100}, {100, 50}, {50, 0});
  // Quotes inside a text are escaped, and so is the line break further down, so a call stays on
  // one line.
  dc.TextOut({4, 5}, "Saldo: \"1.234,56\"");
  // Only the vertical flag is passed; the transcript still names left, the horizontal default. The
  // centred text below likewise shows top.
  dc.DrawText({4, 0, 70, 23}, "31.12.1999", platform::kAlignVCenter | platform::kSingleLine);
  dc.DrawText({0, 0, 10, 10}, "a\nb", platform::kAlignRight | platform::kAlignBottom);
  dc.DrawText({0, 0, 10, 10}, "x", platform::kAlignCenter | platform::kWordBreak);
  dc.DrawPicture({0, 0, 640, 480}, "Logo.BMP");
  // A note is written as it stands, without a call name or quotes.
  dc.Note("-- page 2 --");
  EXPECT_EQ(dc.Text(),
            "Pen dash 2 #ff0000\n"
            "Brush cross #000080\n"
            "Brush pattern \"TuvoWinBkGnd\"\n"
            "Brush null\n"
            "Font \"Arial\" -16 700 esc=900 italic\n"
            "TextColor #000080\n"
            "Background transparent\n"
            "Background opaque #c0c0c0\n"
            "Line 10,20 30,40\n"
            "Polyline 0,0 5,5 10,0\n"
            "Polygon 0,0 5,5\n"
            "Rectangle [1,2,3,4]\n"
            "FillRect [0,0,20,23] solid #008000\n"
            "Ellipse [0,0,100,50]\n"
            "Pie [0,0,100,100] 100,50 50,0\n"
            "TextOut 4,5 \"Saldo: \\\"1.234,56\\\"\"\n"
            "DrawText [4,0,70,23] left|vcenter|single \"31.12.1999\"\n"
            "DrawText [0,0,10,10] right|bottom \"a\\nb\"\n"
            "DrawText [0,0,10,10] center|top|wordbreak \"x\"\n"
            "Picture [0,0,640,480] \"Logo.BMP\"\n"
            "-- page 2 --\n");
  EXPECT_EQ(dc.DeviceSize(), (platform::Size{800, 600}));
  EXPECT_EQ(dc.DotsPerInch(), 96);
}

TEST(RecordingDrawContextTest, TextExtentFollowsTheFontHeightAndCountsCharacters) {
  platform::RecordingDrawContext dc;
  dc.SetFont({"Courier New", -10, 400, 0, false, false});
  // Each character is 6 wide at height 10, so five give 30. The sign of the font height does not
  // matter for the size.
  EXPECT_EQ(dc.TextExtent("12345"), (platform::Size{30, 10}));
  EXPECT_EQ(dc.TextExtent("Größe"), (platform::Size{30, 10}));  // 5 characters, 7 bytes
  dc.SetFont({"Arial", 20, 400, 0, false, false});
  // An empty text has no width but keeps the line height.
  EXPECT_EQ(dc.TextExtent(""), (platform::Size{0, 20}));
}

}  // namespace
