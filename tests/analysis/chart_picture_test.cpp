/*
 * Checks how a TChartPicture draws itself and how it answers clicks, without a real window. Small
 * builders make fixed pie, column, bar and line contents; Picture() turns one into a picture, and
 * Recorded() paints it into a recording context whose text is compared with golden files or
 * searched for drawing commands. Other tests check the value range, the value texts and the way a
 * click is matched to an item, with click points worked out from PlotArea() and ChartRect(). Each
 * picture gets its data before it is painted or asked.
 */
#include "analysis/chart_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/chart_kind_info.h"
#include "platform/recording_draw_context.h"
#include "support/golden_file.h"

namespace analysistest {
namespace {

using analysis::ChartContent;
using analysis::ChartItem;
using analysis::ChartKind;
using analysis::TChartPicture;

// Kind, decimals and unit go in at construction, title and items through SetData, the same two
// steps the fixture's KeptWindow takes.
TChartPicture Picture(const ChartContent& content) {
  TChartPicture picture(content.kind, content.decimals, content.unit);
  picture.SetData(content);
  return picture;
}

// The context and Paint get the same size, because the layout and even the choice to draw a plot
// at all depend on it.
std::string Recorded(const TChartPicture& picture, platform::Size client) {
  platform::RecordingDrawContext dc(client, 96);
  picture.Paint(dc, client);
  return dc.Text();
}

platform::Size Initial(ChartKind kind) {
  return analysis::KindInfo(kind).initialSize;
}

// Four slices that add up to 1339.5, with the corner mark switched on by levelAbove. Auto is the
// one item with sons, so the click tests can tell a slice that drills down from one that does not.
// Decimals and unit stay at ChartContent's defaults; the value text test relies on these giving
// two decimals and DM.
ChartContent Pie() {
  ChartContent c;
  c.kind = ChartKind::kPie;
  c.title = "Anteile im Zweig 'Haushalt' (Ausgaben, 01.01.95 - 31.12.95)";
  c.items = {{2, 10.0, "Haushalt", false},
             {3, 25.0, "Lebensmittel", false},
             {4, 70.0, "Auto", true},
             {7, 1234.5, "Miete", false}};
  c.count = 4;
  c.separated = 1;
  c.levelAbove = true;
  return c;
}

// Mixed signs and a zero value put the zero line inside the plot, between -450.25 and 1000. Items
// 0 and 4 have sons, and the click tests depend on these positions.
ChartContent Comparison(ChartKind kind) {
  ChartContent c;
  c.kind = kind;
  c.title = "Gesamtbuchungen im Vergleich, 01.01.95 - 31.12.95";
  c.items = {{2, -102.0, "Haushalt", true}, {6, 1000.0, "Gehalt", false},
             {7, 0.0, "Leer", false},       {8, -450.25, "Miete", false},
             {9, 250.0, "Zinsen", true},    {10, 75.0, "Sonstiges", false},
             {11, -30.0, "Spenden", false}};
  c.count = 7;
  return c;
}

ChartContent Course() {
  ChartContent c;
  c.kind = ChartKind::kLines;
  c.title = "Verlauf der Konto-/Kategoriestände, 01.01.95 - 31.12.95";
  const std::vector<std::vector<double>> series = {
      {100, 250, 180, 400, 380, 520}, {-50, -60, -80, -75, -120, -130}, {0, 30, 30, 60, 90, 90}};
  const std::vector<std::string> names = {"Girokonto", "Lebensmittel", "Sparbuch"};
  const std::vector<std::string> dates = {"01.01.95", "", "01.03.95", "", "01.05.95", ""};
  for (std::size_t s = 0; s < series.size(); ++s) {
    for (std::size_t k = 0; k < series[s].size(); ++k) {
      std::string label = dates[k];
      // The first point of each series also carries the series name after a bar, as in
      // "01.01.95|Girokonto"; points with an empty date stay without a label.
      if (k == 0) label += "|" + names[s];
      c.items.push_back({-1, series[s][k], label, false});
    }
  }
  // For lines the count packs two numbers: series times 256 plus points per series, here 3 and 6,
  // which makes 774. It must agree with the items, which lie series after series.
  c.count = 3 * 256 + 6;
  return c;
}

TEST(ChartPictureTest, EachKindDrawsAsRecorded) {
  struct Case {
    const char* golden;
    ChartContent content;
  };
  // The recordings depend on the sample contents and on the initial sizes from KindInfo, so a
  // change to either needs the golden files recorded anew.
  const std::vector<Case> cases = {
      {"pie_separated.draw.golden", Pie()},
      {"columns_negative.draw.golden", Comparison(ChartKind::kColumns)},
      {"bars_negative.draw.golden", Comparison(ChartKind::kBars)},
      {"lines_three_series.draw.golden", Course()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    EXPECT_MATCHES_GOLDEN("analysis", c.golden,
                          Recorded(Picture(c.content), Initial(c.content.kind)));
  }
}

TEST(ChartPictureTest, TooSmallAWindowShowsTitleAndFrameOnly) {
  // The plot area of a pie is the client less 20 of margins and 80 of insets across:
  // 149 wide leaves 49 pixels.
  const std::string recorded = Recorded(Picture(Pie()), {149, 399});
  EXPECT_MATCHES_GOLDEN("analysis", "too_small.draw.golden", recorded);
  // The golden comparison alone would accept a recording taken with a pie in it; this line rules
  // that out.
  EXPECT_EQ(recorded.find("Pie "), std::string::npos);
  // One pixel more and the pie is there.
  EXPECT_NE(Recorded(Picture(Pie()), {150, 399}).find("Pie "), std::string::npos);
  // Lines need 30 pixels of height besides 20 of margins, 40 of title and 60 of insets.
  EXPECT_EQ(Recorded(Picture(Course()), {600, 149}).find("Pen solid 2"), std::string::npos);
  // A solid pen of width 2 serves as the sign that the series are drawn: 149 pixels of height
  // leave 29 for the plot, 150 leave the 30 it needs.
  EXPECT_NE(Recorded(Picture(Course()), {600, 150}).find("Pen solid 2"), std::string::npos);
}

// Zero belongs to the range even if no value reaches it: -5 and -20 give 0 and -20, a range of 20.
// Two zeros would leave an empty range, so it is widened to a range of 2.
TEST(ChartPictureTest, ExtremesAlwaysHoldZero) {
  struct Case {
    std::vector<double> values;
    double maximum, minimum;
  };
  const std::vector<Case> cases = {
      {{0, 0}, 1, -1},      // all zero: -1 ... 1
      {{-5, -20}, 0, -20},  // only negative: the columns hang from the top
      {{5, 20}, 20, 0},     // only positive
      {{-5, 20}, 20, -5},
  };
  for (const Case& c : cases) {
    ChartContent content = Comparison(ChartKind::kColumns);
    content.items.clear();
    for (const double v : c.values) content.items.push_back({1, v, "x", false});
    // The count has to follow the new items, since Comparison() left 7 in it.
    content.count = static_cast<int>(c.values.size());
    const TChartPicture picture = Picture(content);
    EXPECT_DOUBLE_EQ(picture.Maximum(), c.maximum);
    EXPECT_DOUBLE_EQ(picture.Minimum(), c.minimum);
    EXPECT_DOUBLE_EQ(picture.Range(), c.maximum - c.minimum);
  }
}

// With -50 and -100 the maximum is 0 and the minimum -100, so the zero line falls on plot.top and
// the columns grow downwards from it.
TEST(ChartPictureTest, OnlyNegativeColumnsHangFromTheZeroLineAtTheTop) {
  ChartContent content = Comparison(ChartKind::kColumns);
  content.items = {{1, -50, "a", false}, {2, -100, "b", false}};
  content.count = 2;
  const TChartPicture picture = Picture(content);
  const platform::Rect plot = picture.PlotArea(Initial(ChartKind::kColumns));
  const std::string recorded = Recorded(picture, Initial(ChartKind::kColumns));
  // The front of the deeper column runs from the top of the plot area to its foot.
  EXPECT_NE(recorded.find("," + std::to_string(plot.top) + ","), std::string::npos);
  EXPECT_NE(recorded.find("Line " + std::to_string(plot.left) + "," + std::to_string(plot.top)),
            std::string::npos);
}

TEST(ChartPictureTest, ValueTextsUseADecimalCommaAndShowQuestionMarksWhenTooLong) {
  const TChartPicture picture = Picture(Pie());
  EXPECT_EQ(picture.ValueText(1234.5, true), "1234,50 DM");
  // Zero is written bare, without decimals.
  EXPECT_EQ(picture.ValueText(0, false), "0");
  EXPECT_EQ(picture.ValueText(1e40, true), "????");
}

// Double clicks, at the initial size of each kind.
TEST(ChartHitTest, FindsItemsWithSonsAndTheCornerMark) {
  const TChartPicture pie = Picture(Pie());
  const platform::Size pieClient = Initial(ChartKind::kPie);
  const platform::Rect chart = pie.ChartRect(pieClient);
  const platform::Rect plot = pie.PlotArea(pieClient);
  const int cx = (plot.left + plot.right) / 2;
  const int cy = (plot.top + plot.bottom) / 2;
  // The item is a position in the content's items and not a category code: Auto is expected as 2
  // although its code is 4. The picture pointers refer to locals of this test, which must live as
  // long as the table.
  struct Case {
    const char* name;
    const TChartPicture* picture;
    platform::Size client;
    platform::Point click;
    analysis::ChartHit::Kind kind;
    int item;
  };
  const TChartPicture columns = Picture(Comparison(ChartKind::kColumns));
  const platform::Rect columnPlot = columns.PlotArea(Initial(ChartKind::kColumns));
  // Seven items share 14 widths, one for the column and one for the gap. Column i starts at w / 2
  // + 2 * i * w, so the fifth (i = 4) starts at w / 2 + 8 * w.
  const int w = columnPlot.Width() / 14;
  const TChartPicture bars = Picture(Comparison(ChartKind::kBars));
  const platform::Rect barPlot = bars.PlotArea(Initial(ChartKind::kBars));
  const int s = barPlot.Height() / 24;
  ChartContent noFather = Pie();
  noFather.levelAbove = false;
  const TChartPicture pieWithoutMark = Picture(noFather);
  const TChartPicture lines = Picture(Course());
  // Angles from the right-hand ray: Haushalt ends at about 2.7 degrees, Lebensmittel at 9.4 and
  // Auto at 28.2. A click 50 across and 1 up lies at 1.1 degrees, one 20 up at 21.8 and so in
  // Auto. A column is hit over the whole height of the plot: -102 does not reach the foot at
  // -450.25, nor 250 the top at 1000, yet both clicks count.
  const std::vector<Case> cases = {
      {"the corner mark",
       &pie,
       pieClient,
       {chart.right - 10, chart.top + 5},
       analysis::ChartHit::Kind::kLevelAbove,
       0},
      {"the corner without the mark",
       &pieWithoutMark,
       pieClient,
       {chart.right - 10, chart.top + 5},
       analysis::ChartHit::Kind::kNothing,
       0},
      // The first slice (Haushalt, 10 of 1339.5) lies just above the right-hand ray;
      // Auto (70) follows it; Miete, the rest, is below the ray.
      {"a slice without sons",
       &pie,
       pieClient,
       {cx + 50, cy - 1},
       analysis::ChartHit::Kind::kNothing,
       0},
      {"a slice with sons",
       &pie,
       pieClient,
       {cx + 50, cy - 20},
       analysis::ChartHit::Kind::kItem,
       2},
      {"the first column",
       &columns,
       Initial(ChartKind::kColumns),
       {columnPlot.left + w / 2 + 1, columnPlot.bottom - 5},
       analysis::ChartHit::Kind::kItem,
       0},
      {"between columns",
       &columns,
       Initial(ChartKind::kColumns),
       {columnPlot.left + w / 2 + w + 1, columnPlot.bottom - 5},
       analysis::ChartHit::Kind::kNothing,
       0},
      {"the fifth column",
       &columns,
       Initial(ChartKind::kColumns),
       {columnPlot.left + w / 2 + 8 * w + 1, columnPlot.top + 5},
       analysis::ChartHit::Kind::kItem,
       4},
      {"the first bar",
       &bars,
       Initial(ChartKind::kBars),
       {barPlot.left + 3, barPlot.top + s + 1},
       analysis::ChartHit::Kind::kItem,
       0},
      {"a bar without sons",
       &bars,
       Initial(ChartKind::kBars),
       {barPlot.left + 3, barPlot.top + 4 * s + 1},
       analysis::ChartHit::Kind::kNothing,
       0},
      {"a line chart",
       &lines,
       Initial(ChartKind::kLines),
       {300, 200},
       analysis::ChartHit::Kind::kNothing,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const analysis::ChartHit hit = c.picture->HitTest(c.click, c.client);
    EXPECT_EQ(hit.kind, c.kind);
    // Cases that expect no item carry a 0 as filler, so the position is compared for item hits
    // alone.
    if (c.kind == analysis::ChartHit::Kind::kItem) {
      EXPECT_EQ(hit.item, c.item);
    }
  }
}

// Porto's share of 1 in 10000001 is about 0.00004 degrees, too little for two different rays.
TEST(ChartPictureTest, ASliceTooThinForTwoRaysIsLeftOutButKeepsItsLabel) {
  ChartContent content = Pie();
  content.items = {{1, 1e7, "Miete", false}, {2, 1.0, "Porto", false}};
  content.count = 2;
  content.separated = 0;
  const std::string recorded = Recorded(Picture(content), Initial(ChartKind::kPie));
  // The line break in the search text counts just those commands that begin a line.
  std::size_t pies = 0;
  for (std::size_t at = recorded.find("\nPie "); at != std::string::npos;
       at = recorded.find("\nPie ", at + 1)) {
    ++pies;
  }
  EXPECT_EQ(pies, 1u);
  EXPECT_NE(recorded.find("\"Porto\""), std::string::npos);
}

// The value 1 in separated is kept from Pie(), yet the pie must fill exactly the plot area, as
// there is no other slice to set it apart from.
TEST(ChartPictureTest, APieOfOneSeparatedItemIsNotShifted) {
  ChartContent content = Pie();
  content.items.resize(1);
  content.count = 1;
  const TChartPicture picture = Picture(content);
  const platform::Rect plot = picture.PlotArea(Initial(ChartKind::kPie));
  EXPECT_NE(Recorded(picture, Initial(ChartKind::kPie)).find("Pie " + platform::FormatRect(plot)),
            std::string::npos);
}

}  // namespace
}  // namespace analysistest
