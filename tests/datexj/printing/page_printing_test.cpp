#include "datexj/printing/page_printing.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datexj/list_file_io.h"
#include "payments/fake_printer.h"
#include "support/scripted_responder.h"

namespace datexj {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Rows() {
  return PageRowsForPrint(
      [](int r) { return "Zeile " + std::to_string(r) + std::string(32, '.'); });
}

TEST(PagePrinting, TextRowsAtColumnTwentyFromLineSix) {
  paymentstest::FakePrinterSystem printers;
  printers.ChooseLaser();
  ASSERT_TRUE(PrintPageAsText(payments::Printer(), platform::kNoWindow, Rows()));
  const std::string text = printers.dc.Text();
  // The normal font of the 300 dpi printer: cells of 28 x 47 pixels; cell 20, line 6.
  const std::string first = "TextOut 560,282 \"Zeile 1.";
  EXPECT_NE(text.find(first), std::string::npos) << text;
  EXPECT_NE(text.find("\"Zeile 24"), std::string::npos);
  EXPECT_NE(text.find("EndDoc"), std::string::npos);
}

TEST(PagePrinting, WithoutAPrinterTheMessageAndNothingPrinted) {
  paymentstest::FakePrinterSystem printers;
  printers.ChooseLaser();
  printers.reachable = false;
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("DruckFehler !", kPrintFailureText);
  EXPECT_FALSE(PrintPageAsText(payments::Printer(), platform::kNoWindow, Rows()));
  EXPECT_TRUE(responder.Last().taskModal);
  EXPECT_EQ(printers.dc.Text().find("TextOut"), std::string::npos);
}

TEST(PagePrinting, TextFileHasTwentyFourLinesEndingInCrLf) {
  const fs::path dir = fs::path(::testing::TempDir()) / "kassiopa_seiten";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(SavePageAsText(dir / "seite.txt", Rows()));
  const auto bytes = *ReadWholeFile(dir / "seite.txt");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 24);
  EXPECT_EQ(text.rfind("Zeile 1" + std::string(32, '.') + "\r\nZeile 2", 0), 0u);
  EXPECT_EQ(text.size(), 9u * 39 + 15u * 40 + 24u * 2);  // rows 1-9 are one digit shorter
  EXPECT_FALSE(SavePageAsText(dir / "fehlt" / "seite.txt", Rows()));
}

TEST(PagePrinting, AnExistingFileIsOverwrittenOnlyAfterOkCancelAsksAgain) {
  const fs::path dir = fs::path(::testing::TempDir()) / "kassiopa_seiten_wahl";
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(ReplaceFile(dir / "alt.txt", {'a', 'l', 't'}));
  std::vector<fs::path> answers = {dir / "alt.txt", dir / "alt.txt"};
  int asked = 0;
  auto choose = [&]() -> std::optional<fs::path> {
    if (asked >= static_cast<int>(answers.size())) return std::nullopt;
    return answers[static_cast<std::size_t>(asked++)];
  };
  testsupport::ScriptedResponder responder;
  responder.ExpectBox("Hinweis", kOverwriteQuestion, platform::IDCANCEL);
  responder.ExpectBox("Hinweis", kOverwriteQuestion, platform::IDOK);
  ASSERT_TRUE(SavePageToChosenFile(platform::kNoWindow, choose, Rows()));
  EXPECT_EQ(asked, 2) << "Cancel brings the file dialog back";
  EXPECT_EQ(fs::file_size(dir / "alt.txt"), 9u * 39 + 15u * 40 + 24u * 2);
  asked = 2;  // the dialog cancelled: nothing
  EXPECT_FALSE(SavePageToChosenFile(platform::kNoWindow, choose, Rows()));
}

TEST(PagePrinting, PicturePlacementByFitMode) {
  PrinterArea a;
  a.width = 2362;
  a.height = 3390;
  a.dpiX = a.dpiY = 300;
  a.pxPerMmX = a.pxPerMmY = 300 / 25.4;
  a.offsetMmX = a.offsetMmY = 5;
  struct Case {
    const char* name;
    DxJPrintSetup setup;
    int w, h;
    PagePlacement want;
  };
  DxJPrintSetup width;  // mode 1, margins 25 / 20 mm
  DxJPrintSetup whole = width;
  whole.FitMode = 2;
  DxJPrintSetup scaled = width;
  scaled.FitMode = 3;
  scaled.ScaleWidth = 2;
  scaled.ScaleHeight = 3;
  DxJPrintSetup tinyMargins = width;
  tinyMargins.MarginLeftRight = 2;
  tinyMargins.MarginTopBottom = 1;
  DxJPrintSetup odd = width;
  odd.FitMode = 7;
  // left = 25 mm - 5 mm = 20 mm = 236 px; top = 15 mm = 177 px; area 1890 x 3036.
  const Case cases[] = {
      {"page width", width, 480, 240, {480, 240, 236, 177, 1890, 945}},
      {"page width, too tall: cut at the bottom, not squeezed",
       width,
       480,
       960,
       {480, 771, 236, 177, 1890, 3036}},
      {"whole page", whole, 480, 240, {480, 240, 236, 177, 1890, 3036}},
      {"scaled, cut at the right", scaled, 1000, 240, {945, 240, 236, 177, 1890, 720}},
      {"margins inside the offset give 0", tinyMargins, 480, 240, {480, 240, 0, 0, 2362, 1181}},
      {"unknown mode: 1:1", odd, 480, 240, {480, 240, 236, 177, 480, 240}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PagePlacement p = PlacePagePicture(c.setup, c.w, c.h, a);
    EXPECT_EQ(p.left, c.want.left);
    EXPECT_EQ(p.top, c.want.top);
    EXPECT_EQ(p.sourceWidth, c.want.sourceWidth);
    EXPECT_EQ(p.sourceHeight, c.want.sourceHeight);
    EXPECT_EQ(p.width, c.want.width);
    EXPECT_EQ(p.height, c.want.height);
  }
}

}  // namespace
}  // namespace datexj
