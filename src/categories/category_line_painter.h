#pragma once

// How one line of the category tree list is drawn (item height and icon 16 pixels,
// indentation 16 pixels a level):
//
//   icon      the picture "KatMaps_<column>_<row>" (one cell of the 4 x 2 strip
//             "KatMaps"): column 0 no sons, 1 sons, 2 expanded without sons, 3 expanded
//             with sons; row 0 selected, row 1 not; its left edge at 8 + 16 * (Depth - 1)
//   lines     black, in columns x = 2 + 16 * c: a line through the whole item in column
//             d - 2 for each depth d = 3 ... Depth whose Lines entry d - 1 is set (an
//             ancestor has a later sibling), a line from the middle down in column
//             Depth - 1 when the node's own entry is set, and for Depth > 1 the line from
//             the top into the middle of column Depth - 1 with a stub to the icon
//   name      after the icon, in "MS Sans Serif", transparent; selected lines white on
//             navy (0, 0, 128), others black on light grey; a dotted focus rectangle
//             round the text when the item has the focus

#include <string>

#include "categories/category_node.h"
#include "platform/draw_context.h"

namespace categories {

inline constexpr int kLineHeight = 16;
inline constexpr int kIconSize = 16;
inline constexpr int kIndent = 16;
inline constexpr platform::Color kNavy{0, 0, 128};
inline constexpr platform::Color kLightGrey{192, 192, 192};

// The name of the icon's picture for a node in that state.
std::string CategoryIconName(const CategoryNode& node, bool selected);
// The column of the KatMaps strip for the node's state (0 ... 3).
int CategoryIconColumn(const CategoryNode& node);

// The font of the names.
platform::Font CategoryLineFont();
// The width a line of `node` needs from the item's left edge when its name is
// `textWidth` pixels wide in CategoryLineFont.
int CategoryLineWidth(const CategoryNode& node, int textWidth);

// Draws `node` into `item` (one line of the list) and answers the width the line needs
// from item.left, CategoryLineWidth (the list's horizontal extent grows to the widest).
int DrawCategoryLine(platform::DrawContext& dc, const platform::Rect& item,
                     const CategoryNode& node, bool selected, bool focused);

}  // namespace categories
