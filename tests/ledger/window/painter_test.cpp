#include "ledger/window/painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "payments/golden_file.h"
#include "platform/recording_draw_context.h"

namespace ledger {
namespace {

LedgerLine Line(std::int32_t index, double amount, std::string category, std::string recipient) {
  LedgerLine line;
  line.index = index;
  line.date = base::TDate{7, 3, 1996};
  line.amount = amount;
  line.category = std::move(category);
  line.recipient = std::move(recipient);
  return line;
}

TEST(LedgerPainterTest, LinesBalanceBoxAndTabRecording) {
  platform::RecordingDrawContext dc({800, 600}, 96);
  const LedgerColumns columns = ColumnsFor(dc, 389);
  DrawColumnHeader(dc, {83, 34}, columns);
  DrawLedgerLine(dc, {82, 50, 471, 66}, Line(1, 3180.0, "Lohn und Gehalt", "Müller"), 0, false,
                 columns);
  DrawLedgerLine(dc, {82, 66, 471, 82}, Line(2, -980.0, "Miete", "Becker"), 1, false, columns);
  DrawLedgerLine(dc, {82, 82, 471, 98}, Line(3, -12.5, "Lebensmittel", "Markt"), 2, true, columns);
  DrawLedgerLine(dc, {82, 98, 471, 114}, LedgerLine{}, 3, false, columns);
  DrawBalanceBox(dc, {270, 240, 471, 260}, BalanceBox{"Soll", "1.234,50", true});
  DrawBalanceBox(dc, {270, 240, 471, 260}, BalanceBox{});
  LedgerTab tab;
  tab.name = "Girokonto Stadtsparkasse Köln";
  tab.colour = 5;
  tab.top = 120;
  DrawTab(dc, 478, tab);
  EXPECT_MATCHES_GOLDEN("ledger", "ledger_lines.draw.golden", dc.Text());

  const std::vector<std::string>& lines = dc.Lines();
  const auto has = [&](const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  };
  // Negative amounts in red, on the navy of the selected line a light red that reads
  // there, the rows on the two patterns.
  EXPECT_TRUE(has("TextColor #ff0000"));
  EXPECT_TRUE(has("TextColor #ff8080"));
  EXPECT_TRUE(has("#000080"));
  EXPECT_TRUE(has(kEvenRowPattern));
  EXPECT_TRUE(has(kOddRowPattern));
  EXPECT_TRUE(has("\"980,00\""));
  EXPECT_FALSE(has("\"-980,00\""));
}

TEST(LedgerTabsTest, TabsStandOneBelowTheOtherThenOverlapFromTheTop) {
  std::vector<LedgerTab> tabs(5);
  // A card of 288 pixels holds two tabs: (288 - 38) div 105.
  PlaceTabs(tabs, 288);
  std::vector<int> tops;
  for (const LedgerTab& t : tabs) tops.push_back(t.top);
  EXPECT_EQ(tops, (std::vector<int>{15, 120, 15, 120, 15}));
  // The highest top above the click; of equal tops the last tab drawn there.
  EXPECT_EQ(TabAt(tabs, 10), -1);
  EXPECT_EQ(TabAt(tabs, 100), 4);
  EXPECT_EQ(TabAt(tabs, 130), 3);
  PlaceTabs(tabs, 600);
  EXPECT_EQ(TabAt(tabs, 15 + 2 * 105 + 1), 2);
  EXPECT_EQ(TabsThatFit(50), 1);
}

TEST(LedgerTabsTest, NamesAreShortenedFromTheEndByWholeCharacters) {
  const auto fitsFive = [](std::string_view t) { return t.size() <= 5; };
  EXPECT_EQ(ShortenToFit("Giro", fitsFive), "Giro");
  EXPECT_EQ(ShortenToFit("Girokonto", fitsFive), "Girok");
  // "Bärbel": the umlaut is two bytes and goes whole.
  EXPECT_EQ(ShortenToFit("Bärbel", [](std::string_view t) { return t.size() <= 2; }), "B");
  EXPECT_EQ(ShortenToFit("Konto", [](std::string_view) { return false; }), "");
  EXPECT_EQ(TabOutline({0, 0}).size(), 32u);
  EXPECT_EQ(TabColour(0), (platform::Color{192, 192, 192}));
  EXPECT_EQ(TabColour(12), (platform::Color{255, 255, 0}));
}

}  // namespace
}  // namespace ledger
