/*
 * Draws a category tree line from left to right: connecting lines, icon, then the name on its own
 * background. Horizontal positions derive from the node's depth, and the width calculation uses
 * the same offsets as the drawing, so both must change together.
 */
#include "categories/category_line_painter.h"

namespace categories {
namespace {

constexpr int kFirstColumn = 2;
constexpr int kIconOffset = 8;
constexpr int kTextGap = 3;
constexpr int kTextPadding = 2;

int ColumnX(const platform::Rect& item, int column) {
  return item.left + kFirstColumn + kIndent * column;
}

// Depth 1 gives 8 and depth 3 gives 8 + 16 * 2 = 40, six pixels right of the node's own line
// column.
int IconOffset(const CategoryNode& node) {
  return kIconOffset + kIndent * (node.Depth - 1);
}

}  // namespace

platform::Font CategoryLineFont() {
  return {"MS Sans Serif", -11, 400};
}

// For depth 2 and a 50 pixel name: 24 + 16 + 3 + 50 + 4 = 97.
int CategoryLineWidth(const CategoryNode& node, int textWidth) {
  return IconOffset(node) + kIconSize + kTextGap + textWidth + 2 * kTextPadding;
}

int CategoryIconColumn(const CategoryNode& node) {
  const bool sons = node.Sons > 0;
  if (node.Expanded) return sons ? 3 : 2;
  return sons ? 1 : 0;
}

std::string CategoryIconName(const CategoryNode& node, bool selected) {
  return "KatMaps_" + std::to_string(CategoryIconColumn(node)) + "_" + (selected ? "0" : "1");
}

int DrawCategoryLine(platform::DrawContext& dc, const platform::Rect& item,
                     const CategoryNode& node, bool selected, bool focused) {
  const int depth = node.Depth;
  const int middle = item.top + item.Height() / 2;
  const int iconLeft = item.left + IconOffset(node);

  dc.SetPen({platform::PenStyle::Solid, 1, platform::kBlack});
  // Starts at 3 because the root has no column. At depth 4 this checks entries 2 and 3 and draws
  // in columns 1 and 2; column 3 belongs to the node itself.
  for (int d = 3; d <= depth; ++d) {
    if (!node.Line(d - 1)) continue;
    const int x = ColumnX(item, d - 2);
    dc.DrawLine({x, item.top}, {x, item.bottom});
  }
  if (depth > 1) {
    const int x = ColumnX(item, depth - 1);
    // Without a later sibling the line ends at the middle, forming a corner instead of a tee.
    if (node.Line(depth)) dc.DrawLine({x, middle}, {x, item.bottom});
    dc.DrawLine({x, item.top}, {x, middle});
    dc.DrawLine({x, middle}, {iconLeft, middle});
  }

  const int iconTop = item.top + (item.Height() - kIconSize) / 2;
  dc.DrawPicture({iconLeft, iconTop, iconLeft + kIconSize, iconTop + kIconSize},
                 CategoryIconName(node, selected));

  // The font must be set before measuring, since the extent sizes the background and the returned
  // width.
  dc.SetFont(CategoryLineFont());
  const platform::Size extent = dc.TextExtent(node.Name);
  const int textLeft = iconLeft + kIconSize + kTextGap;
  const platform::Rect text{textLeft, item.top, textLeft + extent.width + 2 * kTextPadding,
                            item.bottom};
  dc.FillRect(text, {platform::BrushStyle::Solid, selected ? kNavy : kLightGrey, {}});
  dc.SetBackground(platform::BackgroundMode::Transparent, platform::kWhite);
  dc.SetTextColor(selected ? platform::kWhite : platform::kBlack);
  dc.DrawText({text.left + kTextPadding, text.top, text.right, text.bottom}, node.Name,
              platform::kAlignLeft | platform::kAlignVCenter | platform::kSingleLine);
  if (focused) {
    dc.SetPen({platform::PenStyle::Dot, 1, platform::kBlack});
    // The null brush keeps the rectangle from painting over the name just drawn.
    dc.SetBrush({platform::BrushStyle::Null, platform::kWhite, {}});
    dc.DrawRectangle(text);
  }
  return CategoryLineWidth(node, extent.width);
}

}  // namespace categories
