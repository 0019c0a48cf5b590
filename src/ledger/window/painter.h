#pragma once

// The drawing of the ledger window through the drawing context: the list lines, the
// column header, the balance box and the account tabs. The window hands each its
// rectangle; tests draw on the recording context.
//
// A line: selected on navy with white text; otherwise on the pattern of bitmap 600 for
// even and 604 for odd rows, black text. Columns date (TT.MM.JJ), category, recipient,
// and |BETRAG| with two decimals right-aligned, red when BETRAG is negative. The
// new-booking line stays empty.

#include <string>

#include "ledger/window/rows.h"
#include "ledger/window/tabs.h"
#include "ledger/window/window_logic.h"
#include "platform/draw_context.h"

namespace ledger {

inline constexpr platform::Color kSelectionColour{0, 0, 128};
inline constexpr platform::Color kNegativeColour{255, 0, 0};
// Red on the navy of the selected line has a contrast of about 4:1; this light red has
// 7:1 and still reads as red.
inline constexpr platform::Color kSelectedNegativeColour{255, 128, 128};
inline constexpr platform::Color kLightGrey{192, 192, 192};
inline constexpr platform::Color kDarkGrey{127, 127, 127};
// The list's two background patterns (even and odd rows) and the picture at the left.
inline constexpr const char* kEvenRowPattern = "KtoBlatt_600";
inline constexpr const char* kOddRowPattern = "KtoBlatt_604";
inline constexpr const char* kSidePicture = "KtoBlatt_601";
// The list's font: the variable-width system font.
platform::Font ListFont();
// The tabs' font: "Courier New" of the system font's height and weight, turned by 270
// degrees (written downwards).
platform::Font TabFont();

// Where the four columns of a line begin and end (x relative to the line's left).
struct LedgerColumns {
  int dateLeft = 0, dateRight = 0;
  int categoryLeft = 0, categoryRight = 0;
  int recipientLeft = 0, recipientRight = 0;
  int amountLeft = 0, amountRight = 0;
};
// Date and amount as wide as "99.99.99" and "-9.999.999,99" in the list font (measured on
// `dc`); category and recipient share the rest of `width` equally.
LedgerColumns ColumnsFor(platform::DrawContext& dc, int width);

void DrawLedgerLine(platform::DrawContext& dc, const platform::Rect& rect, const LedgerLine& line,
                    int row, bool selected, const LedgerColumns& columns);
// "Datum", "Kategorie", "Empfänger", "Betrag" over the columns, starting at `origin`.
void DrawColumnHeader(platform::DrawContext& dc, platform::Point origin,
                      const LedgerColumns& columns);
// The box: the label at the left, the value right-aligned in a white rectangle; an empty
// box is cleared.
void DrawBalanceBox(platform::DrawContext& dc, const platform::Rect& rect, const BalanceBox& box);
// Tab `tab` at x `left`: the outline in the account colour with the (shortened) name in
// white written downwards.
void DrawTab(platform::DrawContext& dc, int left, const LedgerTab& tab);

}  // namespace ledger
