// The line drawing of "Fällige Zahlungen" and "Termine", recorded call by call.

#include "ledger/run/pending_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ledger/run/accrual_fixture.h"
#include "platform/recording_draw_context.h"

namespace ledgertest {
namespace {

const ledger::DuePayment kRent{
    11, 1, Day(1, 3, 1995), "Miete für die Wohnung in der Hauptstraße 12", "Vermieter", -800.0, 1};

TEST(PendingListsTest, ADuePaymentLineInItsColumns) {
  platform::RecordingDrawContext dc;
  ledger::DrawDuePaymentLine(dc, platform::Rect{0, 0, 540, 18}, kRent, false, true);
  EXPECT_EQ(dc.Lines(),
            (std::vector<std::string>{
                "FillRect [0,0,540,18] solid #c0c0c0",
                "Background transparent",
                "TextColor #000000",
                "DrawText [2,0,58,18] left|vcenter|single \"01.03.95\"",
                // The first 30 characters of the category.
                "DrawText [58,0,231,18] left|vcenter|single \"Miete für die Wohnung in der H \"",
                "DrawText [231,0,420,18] left|vcenter|single \"Vermieter \"",
                "TextColor #ff0000",
                "DrawText [300,0,480,18] right|vcenter|single \"800,00\"",
                "Pen solid 1 #0000c0",
                "Brush null",
                "Rectangle [485,1,501,17]",
                "TextColor #0000c0",
                "DrawText [485,1,501,17] center|vcenter|single \"D\"",
                "TextColor #000000",
                "Pen dot 1 #000000",
                "Brush null",
                "Rectangle [0,0,540,18]",
            }));
}

TEST(PendingListsTest, ASelectedLineIsWhiteOnNavyWithoutRed) {
  platform::RecordingDrawContext dc;
  ledger::DrawDuePaymentLine(dc, platform::Rect{0, 18, 540, 36}, kRent, true, false);
  const std::vector<std::string>& lines = dc.Lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "FillRect [0,18,540,36] solid #000080");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("#ff0000"), std::string::npos) << line;
    EXPECT_EQ(line.find("Pen dot"), std::string::npos) << line;
  }
}

TEST(PendingListsTest, ADeadlineLine) {
  platform::RecordingDrawContext dc;
  ledger::DrawDeadlineLine(dc, platform::Rect{0, 0, 540, 18},
                           ledger::DeadlineLine{false, 3, Day(7, 3, 1995), "Zahnarzt"}, false);
  EXPECT_EQ(dc.Lines(), (std::vector<std::string>{
                            "FillRect [0,0,540,18] solid #c0c0c0",
                            "Background transparent",
                            "TextColor #000000",
                            "DrawText [2,0,37,18] left|vcenter|single \"\"",
                            "DrawText [37,0,95,18] left|vcenter|single \"07.03.95\"",
                            "DrawText [95,0,540,18] left|vcenter|single \"Zahnarzt\"",
                        }));
}

}  // namespace
}  // namespace ledgertest
