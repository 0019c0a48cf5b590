/*
 * Expands, collapses and toggles the flat list of visible tree lines against a real KAT table.
 * Each test adds categories through the fixture, makes a list that starts with the root alone, and
 * then addresses lines by their position, which shifts whenever a line above is expanded or
 * collapsed. Positions count from 0, while the keys handed out by Add count from 1. Faulty father
 * links are checked through the collected log lines, and run-time errors through a trap that turns
 * them into exceptions.
 */
#include "categories/category_node_list.h"

#include <string>
#include <vector>

#include "categories/category_line_painter.h"
#include "kat_fixture.h"
#include "store/runtime_error.h"

namespace categoriestest {
namespace {

using categories::CategoryNode;
using categories::CategoryNodeList;

std::vector<std::string> Names(const CategoryNodeList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i).Name);
  return names;
}

class NodeListTest : public KatTest {};

// Expanding a category without sons is allowed: it adds no line, leaves Expanded false and logs
// nothing.
TEST_F(NodeListTest, ARootWithoutSonsStaysOneLineThatIsNotExpanded) {
  Add(0, "A", "Kategorien");
  auto list = CategoryNodeList::MakeNew(Source());
  list->Expand(0, Source());
  ASSERT_EQ(list->Count(), 1);
  const CategoryNode& root = list->At(0);
  EXPECT_EQ(root.Name, "Kategorien");
  EXPECT_EQ(root.Depth, 1);
  EXPECT_FALSE(root.Expanded);
  EXPECT_EQ(root.Sons, 0);
  EXPECT_EQ(categories::CategoryIconColumn(root), 0);
  EXPECT_TRUE(log.empty());
}

// The codes AA, AB, AC would give Zins, Auto, Bank; the expected order follows the names instead.
// Keys follow the calls, so Auto has INDEX 3 and is the father of Reparatur.
TEST_F(NodeListTest, SonsComeInNameOrderAndOnlyTheLastHasNoLineBelow) {
  Add(0, "A", "Kategorien", 3);
  Add(1, "AA", "Zins");
  Add(1, "AB", "Auto", 2);
  Add(1, "AC", "Bank");
  Add(3, "ABA", "Reparatur");
  auto list = CategoryNodeList::MakeNew(Source());
  list->Expand(0, Source());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Kategorien", "Auto", "Bank", "Zins"}));
  EXPECT_TRUE(list->At(0).Expanded);
  EXPECT_EQ(list->At(0).Sons, 3);
  EXPECT_EQ(categories::CategoryIconColumn(list->At(0)), 3);
  // Indexed by k - 1: Auto and Bank have a sibling below them, Zins has none.
  const std::vector<bool> lineAtOwnDepth = {true, true, false};
  for (int k = 1; k <= 3; ++k) {
    const CategoryNode& son = list->At(k);
    SCOPED_TRACE(son.Name);
    EXPECT_EQ(son.Depth, 2);
    EXPECT_FALSE(son.Expanded);
    EXPECT_EQ(son.Line(2), lineAtOwnDepth[k - 1]);
    // The root has no sibling, so no connector runs at depth 1.
    EXPECT_FALSE(son.Line(1));
  }
  EXPECT_EQ(list->At(1).Index, 3);
  EXPECT_EQ(list->At(1).Sons, 2);  // NUMSONS as stored
  EXPECT_EQ(categories::CategoryIconColumn(list->At(1)), 1);

  // A grandson copies the line of its father's level: Auto has Bank below it.
  list->Expand(1, Source());
  ASSERT_EQ(list->Count(), 5);
  EXPECT_EQ(list->At(2).Name, "Reparatur");
  EXPECT_TRUE(list->At(2).Line(2));
  EXPECT_FALSE(list->At(2).Line(3));
  EXPECT_EQ(list->At(1).Sons, 1);  // the sons found
  EXPECT_TRUE(list->IsWellFormed());
}

TEST_F(NodeListTest, CollapsingRemovesGrandsonsAndToggleReadsTheSonsAgain) {
  Add(0, "A", "Kategorien", 2);
  Add(1, "AA", "Auto", 1);
  Add(1, "AB", "Bank", 0);
  Add(2, "AAA", "Reparatur", 1);
  Add(4, "AAAA", "Reifen");
  auto list = CategoryNodeList::MakeNew(Source());
  list->Expand(0, Source());
  list->Expand(1, Source());
  list->Expand(2, Source());
  EXPECT_EQ(Names(*list),
            (std::vector<std::string>{"Kategorien", "Auto", "Reparatur", "Reifen", "Bank"}));

  list->Collapse(1);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Kategorien", "Auto", "Bank"}));
  EXPECT_FALSE(list->At(1).Expanded);
  list->Expand(1, Source());
  list->Collapse(0);
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Kategorien"}));

  // A son added since the last expansion shows after the next toggle.
  list->Toggle(0, Source());
  // The list is expanded at this point, so the next toggle collapses it and the one after reads
  // the sons afresh.
  Add(1, "AC", "Anlage");
  list->Toggle(0, Source());
  EXPECT_EQ(list->Count(), 1);
  list->Toggle(0, Source());
  EXPECT_EQ(Names(*list), (std::vector<std::string>{"Kategorien", "Anlage", "Auto", "Bank"}));
}

TEST_F(NodeListTest, ACategoryWithoutItsFatherShowsUnderTheRootAndALoopIsCut) {
  Add(0, "A", "Kategorien", 1);
  Add(1, "AA", "Haushalt", 1);
  Add(99, "AZA", "Verwaist");  // 3: father 99 does not exist
  Add(4, "AB", "Selbst");      // 4: its own father
  Add(2, "AAA", "Haushalt");   // 5
  auto list = CategoryNodeList::MakeNew(Source());
  list->Expand(0, Source());
  // The stored NUMSONS of the root is 1, yet three sons appear, since the two categories with
  // faulty fathers are placed under it. The second Haushalt stays hidden because its father is
  // INDEX 2.
  EXPECT_EQ(Names(*list),
            (std::vector<std::string>{"Kategorien", "Haushalt", "Selbst", "Verwaist"}));
  EXPECT_EQ(list->At(3).Depth, 2);
  EXPECT_FALSE(list->At(3).Line(2));
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[1].find("Kategorie 3 'Verwaist' hat keine Oberkategorie 99"), std::string::npos);

  // The category that is its own father lists itself as its son: left out.
  list->Expand(2, Source());
  EXPECT_EQ(list->Count(), 4);
  // With itself left out Selbst has no sons, so it stays collapsed like a root without any.
  EXPECT_FALSE(list->At(2).Expanded);
  EXPECT_NE(log.back().find("Kategorie 4 'Selbst' ist ihre eigene Oberkategorie"),
            std::string::npos);
}

TEST_F(NodeListTest, ALineOutsideTheListIsARuntimeError) {
  Add(0, "A", "Kategorien");
  auto list = CategoryNodeList::MakeNew(Source());
  // While the trap is in scope a run-time error arrives as an exception that the test can catch.
  store::ScopedRuntimeErrorTrap trap;
  try {
    list->Expand(1, Source());
    FAIL() << "no run-time error";
  } catch (const store::RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), categories::kRuntimeCategoryTree);
  }
}

// Sons is a byte and stops at 255 for 300 sons instead of wrapping to 44. Collapsing therefore
// can't rely on that count: it has to remove all 300 lines, taking the list from 302 back to 2.
TEST_F(NodeListTest, AFatherWithMoreSonsThanSonsCanCountCollapsesWhole) {
  Add(0, "A", "Kategorien", 1);
  Add(1, "AA", "Viele", 255);
  for (int k = 0; k < 300; ++k) Add(2, "AA" + std::to_string(k), "Sohn " + std::to_string(k));
  auto list = CategoryNodeList::MakeNew(Source());
  list->Expand(0, Source());
  list->Expand(1, Source());
  EXPECT_EQ(list->Count(), 302);
  EXPECT_EQ(list->At(1).Sons, 255);
  list->Collapse(1);
  EXPECT_EQ(list->Count(), 2);
}

TEST_F(NodeListTest, AChosenCategoryIsReadWithItsCodeAndAMissingOneStopsTheProgram) {
  Add(0, "A", "Kategorien", 1);
  Add(1, "AA", "Auto");
  // The provider captures this fixture, so the previous one must be put back before the test ends.
  auto previous = categories::SetKatTableProvider([this] { return &database->Kat(); });
  const categories::CategoryRow row = categories::ChosenCategory(2);
  EXPECT_EQ(row.code, "AA");
  EXPECT_EQ(row.name, "Auto");
  EXPECT_EQ(row.father, 1);
  store::ScopedRuntimeErrorTrap trap;
  try {
    categories::ChosenCategory(9);
    // Unlike FAIL(), this does not return from the test, so the provider is still restored below.
    ADD_FAILURE() << "no run-time error";
  } catch (const store::RuntimeErrorRaised& e) {
    EXPECT_EQ(e.Code(), categories::kRuntimeCategoryMissing);
  }
  categories::SetKatTableProvider(std::move(previous));
}

}  // namespace
}  // namespace categoriestest
