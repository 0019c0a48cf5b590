#include "ledger/window/painter.h"

#include <cmath>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"

namespace ledger {
namespace {

constexpr int kCellPadding = 2;

}  // namespace

platform::Font ListFont() {
  platform::Font font;
  font.face = "MS Sans Serif";
  font.height = -11;
  font.weight = 400;
  return font;
}

platform::Font TabFont() {
  platform::Font font;
  font.face = "Courier New";
  font.height = -11;
  font.weight = 700;
  font.escapement = 2700;
  return font;
}

LedgerColumns ColumnsFor(platform::DrawContext& dc, int width) {
  dc.SetFont(ListFont());
  const int date = dc.TextExtent("99.99.99").width + 2 * kCellPadding;
  const int amount = dc.TextExtent("-9.999.999,99").width + 2 * kCellPadding;
  const int shared = std::max(0, width - date - amount) / 2;
  LedgerColumns c;
  c.dateLeft = 0;
  c.dateRight = date;
  c.categoryLeft = date;
  c.categoryRight = date + shared;
  c.recipientLeft = c.categoryRight;
  c.recipientRight = c.recipientLeft + shared;
  c.amountLeft = width - amount;
  c.amountRight = width;
  return c;
}

void DrawLedgerLine(platform::DrawContext& dc, const platform::Rect& rect, const LedgerLine& line,
                    int row, bool selected, const LedgerColumns& columns) {
  if (selected) {
    dc.FillRect(rect, platform::Brush{platform::BrushStyle::Solid, kSelectionColour, {}});
  } else {
    dc.FillRect(rect, platform::Brush{platform::BrushStyle::Pattern, platform::kWhite,
                                      row % 2 == 0 ? kEvenRowPattern : kOddRowPattern});
  }
  if (line.IsNewBookingLine()) return;
  dc.SetFont(ListFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
  const platform::Color text = selected ? platform::kWhite : platform::kBlack;
  dc.SetTextColor(text);
  const auto cell = [&](int left, int right) {
    return platform::Rect{rect.left + left + kCellPadding, rect.top,
                          rect.left + right - kCellPadding, rect.bottom};
  };
  const unsigned leftAligned =
      platform::kAlignLeft | platform::kAlignVCenter | platform::kSingleLine;
  dc.DrawText(cell(columns.dateLeft, columns.dateRight),
              base::FormatDate(line.date, base::DateFormat::kDayMonthShortYear), leftAligned);
  dc.DrawText(cell(columns.categoryLeft, columns.categoryRight), line.category, leftAligned);
  dc.DrawText(cell(columns.recipientLeft, columns.recipientRight), line.recipient, leftAligned);
  if (!base::IsEmpty(line.amount)) {
    if (line.amount < 0) dc.SetTextColor(selected ? kSelectedNegativeColour : kNegativeColour);
    dc.DrawText(cell(columns.amountLeft, columns.amountRight),
                base::FormatMoney(std::fabs(line.amount)),
                platform::kAlignRight | platform::kAlignVCenter | platform::kSingleLine);
  }
}

void DrawColumnHeader(platform::DrawContext& dc, platform::Point origin,
                      const LedgerColumns& columns) {
  dc.SetFont(ListFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
  dc.SetTextColor(platform::kBlack);
  dc.TextOut({origin.x + columns.dateLeft + kCellPadding, origin.y}, "Datum");
  dc.TextOut({origin.x + columns.categoryLeft + kCellPadding, origin.y}, "Kategorie");
  dc.TextOut({origin.x + columns.recipientLeft + kCellPadding, origin.y}, "Empfänger");
  const int width = dc.TextExtent("Betrag").width;
  dc.TextOut({origin.x + columns.amountRight - kCellPadding - width, origin.y}, "Betrag");
}

void DrawBalanceBox(platform::DrawContext& dc, const platform::Rect& rect, const BalanceBox& box) {
  dc.FillRect(rect, platform::Brush{platform::BrushStyle::Solid, kLightGrey, {}});
  if (box.label.empty() && box.value.empty()) return;
  dc.SetFont(ListFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
  dc.SetTextColor(box.red ? kNegativeColour : platform::kBlack);
  const int labelWidth = dc.TextExtent(box.label).width + 2 * kCellPadding;
  dc.DrawText({rect.left, rect.top, rect.left + labelWidth, rect.bottom}, box.label,
              platform::kAlignLeft | platform::kAlignVCenter | platform::kSingleLine);
  const platform::Rect value{rect.left + labelWidth, rect.top, rect.right, rect.bottom};
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, kDarkGrey});
  dc.SetBrush(platform::Brush{platform::BrushStyle::Solid, platform::kWhite, {}});
  dc.DrawRectangle(value);
  dc.SetTextColor(platform::kBlack);
  dc.DrawText({value.left + kCellPadding, value.top, value.right - kCellPadding, value.bottom},
              box.value, platform::kAlignRight | platform::kAlignVCenter | platform::kSingleLine);
}

void DrawTab(platform::DrawContext& dc, int left, const LedgerTab& tab) {
  const platform::Color colour = TabColour(tab.colour);
  dc.SetPen(platform::Pen{platform::PenStyle::Solid, 1, platform::kBlack});
  dc.SetBrush(platform::Brush{platform::BrushStyle::Solid, colour, {}});
  dc.DrawPolygon(TabOutline({left, tab.top}));
  if (tab.name.empty()) return;
  dc.SetFont(TabFont());
  dc.SetBackground(platform::BackgroundMode::Transparent, colour);
  dc.SetTextColor(platform::kWhite);
  // Written downwards: the text runs along the tab's height, its top towards the right.
  // The tab above covers the top 21 pixels, so the name starts below them.
  constexpr int kTextTop = kTabHeight - kTabSpacing + 4;
  const int room = kTabSpacing - 8;
  const std::string name = ShortenToFit(
      tab.name, [&](std::string_view text) { return dc.TextExtent(text).width <= room; });
  const int lineHeight = dc.TextExtent("M").height;
  dc.TextOut({left + (kTabWidth + lineHeight) / 2, tab.top + kTextTop}, name);
}

}  // namespace ledger
