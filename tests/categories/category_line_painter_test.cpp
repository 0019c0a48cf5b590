/*
 * Checks how one line of the category tree is drawn, without a real screen. Nodes are built by
 * hand, so neither a table nor a node list is involved. The icon choice is compared by picture
 * name; the drawing goes into a recording context whose text must equal a golden file.
 */
#include "categories/category_line_painter.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/recording_draw_context.h"
#include "shell/golden_helper.h"

namespace categoriestest {
namespace {

using categories::CategoryNode;

// Takes sons and depth as int and narrows them to the bytes the node holds. Depth counts from 1
// for the root, and lines names the depths at which a connector runs on downwards.
CategoryNode Node(const std::string& name, int depth, int sons, bool expanded,
                  std::initializer_list<int> lines) {
  CategoryNode n;
  n.Name = name;
  n.Depth = static_cast<std::uint8_t>(depth);
  n.Sons = static_cast<std::uint8_t>(sons);
  n.Expanded = expanded;
  for (int d : lines) n.SetLine(d, true);
  return n;
}

// tests/data/categories/<name>; KASSIOPA_UPDATE_GOLDEN=1 rewrites it.
std::string Golden(const std::string& name, const std::string& actual) {
  return shelltest::Golden("../categories/" + name, actual);
}

TEST(CategoryLinePainterTest, IconsFollowSonsExpansionAndSelection) {
  struct Case {
    int sons;
    bool expanded;
    bool selected;
    const char* picture;
  };
  // The first digit adds 1 for having sons and 2 for being expanded; the second is 0 when selected
  // and 1 otherwise. Three sons, expanded and selected give 3_0.
  const Case cases[] = {
      {0, false, true, "KatMaps_0_0"},
      {2, false, false, "KatMaps_1_1"},
      {0, true, false, "KatMaps_2_1"},
      {3, true, true, "KatMaps_3_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    EXPECT_EQ(categories::CategoryIconName(Node("x", 1, c.sons, c.expanded, {}), c.selected),
              c.picture);
  }
}

// A tree three levels deep: the root, "Auto" with a later sibling, its son "Reparatur"
// (selected, with the focus) that has a later sibling too, and the last son "Zins".
TEST(CategoryLinePainterTest, LinesConnectorsAndColoursMatchTheGoldenFile) {
  platform::RecordingDrawContext dc;
  const int width = 300;
  int widest = 0;
  struct Line {
    CategoryNode node;
    bool selected;
    bool focused;
  };
  const Line lines[] = {
      {Node("Kategorien", 1, 2, true, {}), false, false},
      {Node("Auto", 2, 2, true, {2}), false, false},
      {Node("Reparatur", 3, 0, false, {2, 3}), true, true},
      {Node("Zins", 2, 0, false, {}), false, false},
  };
  int top = 0;
  for (const Line& l : lines) {
    dc.Note("item " + l.node.Name);
    // Each rectangle starts where the last one ended, and the largest returned width goes into the
    // record too, so a change in measuring also shows up against the golden file.
    const int w = categories::DrawCategoryLine(dc, {0, top, width, top + categories::kLineHeight},
                                               l.node, l.selected, l.focused);
    widest = std::max(widest, w);
    top += categories::kLineHeight;
  }
  dc.Note("widest " + std::to_string(widest));
  EXPECT_EQ(dc.Text(), Golden("tree_lines.draw.golden", dc.Text()));
}

}  // namespace
}  // namespace categoriestest
