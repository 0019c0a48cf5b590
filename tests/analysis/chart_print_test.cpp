#include "analysis/chart_print.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/chart_kind_info.h"
#include "payments/fake_printer.h"

namespace analysistest {
namespace {

TEST(PrintedSizeTest, FillsThePageWidthOrItsHeightKeepingTheProportions) {
  struct Case {
    platform::Size client;
    int width, height, dpiX, dpiY;
    platform::Size expected;
  };
  // At 600 x 377 the page width decides: 2362 * 377 / 600 gives 1484 rows, and half of that at 150
  // dots per inch down. At 200 x 1000 the full width would need 11810 rows, so the height of 3300
  // decides and the width becomes 3300 * 200 / 1000 = 660. An empty client gives an empty size,
  // which keeps the division by its width out of play.
  const std::vector<Case> cases = {
      {{600, 377}, 2362, 3300, 300, 300, {2362, 1484}},
      // Dots twice as tall as wide: half as many dots down.
      {{600, 377}, 2362, 3300, 300, 150, {2362, 742}},
      // A tall window reaches the page's foot first.
      {{200, 1000}, 2362, 3300, 300, 300, {660, 3300}},
      {{0, 377}, 2362, 3300, 300, 300, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(analysis::PrintedSize(c.client, c.width, c.height, c.dpiX, c.dpiY), c.expected);
  }
}

TEST(ChartPrintTest, OnePageWithTheStretchedPictureAndThePageFrame) {
  paymentstest::FakePrinterSystem printers;
  printers.ChooseLaser();
  analysis::TChartPicture picture(analysis::ChartKind::kColumns, 2, "DM");
  picture.SetData(std::string("Gesamtbuchungen im Vergleich, 01.01.95 - 31.12.95"),
                  {{1, 100, "Gehalt", false}, {2, -50, "Miete", true}}, 2, 0, false);
  const platform::Size client = analysis::KindInfo(analysis::ChartKind::kColumns).initialSize;
  EXPECT_EQ(analysis::PrintChart(picture, client, "Säulendiagramm", payments::Printer(),
                                 platform::kNoWindow),
            analysis::ChartPrintResult::kPrinted);
  const std::string text = printers.dc.Text();
  EXPECT_EQ(text.find("StartDoc"), 0u);
  // The window's 600 pixels across become the page's 2362 dots; the title line moves
  // with them, and the frame carries the caption.
  EXPECT_NE(text.find("FillRect [0,0,2362,1484]"), std::string::npos);
  // The picture is clipped to its own rectangle; the frame below is drawn unclipped.
  const std::size_t clip = text.find("Clip [0,0,2362,1484]\nFillRect [0,0,2362,1484]");
  const std::size_t unclip = text.find("Clip none");
  ASSERT_NE(clip, std::string::npos) << text;
  ASSERT_NE(unclip, std::string::npos) << text;
  EXPECT_LT(unclip, text.find("\"Seite: 1\""));
  EXPECT_LT(text.find("\"Gesamtbuchungen im Vergleich"), unclip);
  EXPECT_NE(text.find("Font \"MS Sans Serif\" 51 400"), std::string::npos);
  EXPECT_NE(text.find("\"Gesamtbuchungen im Vergleich, 01.01.95 - 31.12.95\""), std::string::npos);
  EXPECT_NE(text.find("\"Säulendiagramm  "), std::string::npos);
  EXPECT_NE(text.find("\"Seite: 1\""), std::string::npos);
  EXPECT_EQ(text.find("Seite: 2"), std::string::npos);

  printers.startFails = true;
  EXPECT_EQ(analysis::PrintChart(picture, client, "Säulendiagramm", payments::Printer(),
                                 platform::kNoWindow),
            analysis::ChartPrintResult::kNotStarted);
}

}  // namespace
}  // namespace analysistest
