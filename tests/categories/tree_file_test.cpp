/*
 * Pins down the bytes of TREE.DAT and decides when a stored tree may be used. Expected and damaged
 * files are built byte by byte with the two helpers, not with the code under test, so an error
 * shared by saving and loading can't hide. Loading has three outcomes: a missing file gives a new
 * tree silently, a usable file gives its lines refreshed from KAT, and an unusable one gives a
 * tree rebuilt from KAT and one log line. The fixture's three categories let a rebuilt tree be
 * told from a stored one.
 */
#include "categories/tree_file.h"

#include <cstdint>
#include <vector>

#include "base/stream_registry.h"
#include "kat_fixture.h"
#include "safety/login.h"
#include "safety/user_record.h"
#include "support/counting_beeper.h"

namespace categoriestest {
namespace {

using categories::CategoryNodeList;
using categories::TreeLoad;

// Low byte first: 1501 is 0x05DD and is written as DD 05.
void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// One node as the file holds it: type 1502 and 92 bytes.
void PutNode(std::vector<std::uint8_t>& out, const std::string& name,
             const std::vector<int>& linesOn, std::int32_t index, int sons, int depth,
             bool expanded) {
  // The 92 bytes after the type are 1 for the name length, 64 for the name, 20 for the lines, 4
  // for INDEX, and one each for sons, depth and expanded.
  Put16(out, 1502);
  out.push_back(static_cast<std::uint8_t>(name.size()));
  // The name field has a fixed width; bytes past the length are zero, and the comparison with the
  // saved file covers them too.
  for (std::size_t i = 0; i < 64; ++i) out.push_back(i < name.size() ? name[i] : 0);
  // One byte for each depth from 1 to 20, so depth d sits at offset d - 1 of this block.
  for (int d = 1; d <= 20; ++d) {
    bool on = false;
    for (int l : linesOn) on = on || l == d;
    out.push_back(on ? 1 : 0);
  }
  // INDEX is stored low byte first, like the 16-bit values.
  for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(index >> (8 * b)));
  out.push_back(static_cast<std::uint8_t>(sons));
  out.push_back(static_cast<std::uint8_t>(depth));
  out.push_back(expanded ? 1 : 0);
}

class TreeFileTest : public KatTest {
protected:
  // The stream types are registered before a test saves or loads a tree.
  TreeFileTest() { categories::RegisterCategoryTypes(base::StreamRegistry()); }
  void SetUp() override {
    // The base class acquires KAT, which must happen before categories can be added.
    KatTest::SetUp();
    Add(0, "A", "Kategorien", 2);
    Add(1, "AA", "Auto");
    Add(1, "AB", "Bank");
  }
  void TearDown() override {
    // The user record outlives the test, so the setting is switched off again for the next one.
    safety::CurrentUserRecord().KeepCategoryTree = false;
    KatTest::TearDown();
  }
  testsupport::CountingBeeper beeps;
};

TEST_F(TreeFileTest, WritesTheListAsTheFileLayoutAndReadsItBack) {
  TreeLoad how;
  auto list = categories::LoadCategoryTree(Source(), &how);
  EXPECT_EQ(how, TreeLoad::kMissing);
  EXPECT_EQ(beeps.Count(), 0);
  EXPECT_TRUE(log.empty());
  ASSERT_EQ(list->Count(), 3);  // the root comes expanded
  list->SetSelected(2);
  ASSERT_TRUE(categories::SaveCategoryTree(*list));

  std::vector<std::uint8_t> expected;
  Put16(expected, 1501);
  Put16(expected, 3);    // Count
  Put16(expected, 100);  // Limit of a new list
  Put16(expected, 20);   // Delta
  PutNode(expected, "Kategorien", {}, 1, 2, 1, true);
  PutNode(expected, "Auto", {2}, 2, 0, 2, false);
  PutNode(expected, "Bank", {}, 3, 0, 2, false);
  Put16(expected, 2);  // Selected
  EXPECT_EQ(dir.ReadFile("TREE.DAT"), expected);
  // Four 16-bit values make the 8-byte header, each node takes 2 + 92 bytes and Selected takes 2:
  // 292 in all.
  EXPECT_EQ(expected.size(), 8u + 3 * 94 + 2);

  auto loaded = categories::LoadCategoryTree(Source(), &how);
  EXPECT_EQ(how, TreeLoad::kLoaded);
  EXPECT_EQ(loaded->Selected(), 2);
  EXPECT_EQ(loaded->At(1).Name, "Auto");
  EXPECT_TRUE(loaded->At(1).Line(2));
  // Saving what was just loaded must give the same bytes, so neither step may alter a field.
  ASSERT_TRUE(categories::SaveCategoryTree(*loaded));
  EXPECT_EQ(dir.ReadFile("TREE.DAT"), expected);
}

TEST_F(TreeFileTest, AFileThatCannotBeTrustedIsRebuiltFromKatLoggedAndKept) {
  // A well-formed file with two lines that each case damages in one way. KAT has three categories,
  // so a count of 3 afterwards shows that the tree came from KAT.
  std::vector<std::uint8_t> good;
  Put16(good, 1501);
  Put16(good, 2);
  Put16(good, 100);
  Put16(good, 20);
  PutNode(good, "Kategorien", {}, 1, 2, 1, true);
  PutNode(good, "Auto", {2}, 2, 0, 2, false);
  Put16(good, 0);

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  // 50 bytes end inside the first node, which runs from offset 8 to 101.
  cases.push_back({"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + 50)});
  std::vector<std::uint8_t> deep = good;
  // Skips the header, the first node, then type, name, lines, INDEX and sons of the second: offset
  // 194 is its depth.
  deep[8 + 94 + 2 + 65 + 20 + 4 + 1] = 3;  // the son two levels below the root
  cases.push_back({"a level skipped", deep});
  std::vector<std::uint8_t> notExpanded = good;
  // Offset 101 is the last byte of the root's node, its expanded flag; the depth changed further
  // down is at 100.
  notExpanded[8 + 2 + 65 + 20 + 4 + 1 + 1] = 0;  // the root claims not to be expanded
  cases.push_back({"sons below a collapsed line", notExpanded});
  std::vector<std::uint8_t> depth0 = good;
  depth0[8 + 2 + 65 + 20 + 4 + 1] = 0;
  cases.push_back({"depth 0", depth0});
  std::vector<std::uint8_t> selected = good;
  selected[selected.size() - 2] = 7;
  cases.push_back({"selected outside", selected});
  cases.push_back({"another object", {50, 0, 0, 0, 10, 0, 5, 0}});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.clear();
    dir.WriteFile("TREE.DAT", c.bytes);
    TreeLoad how;
    auto list = categories::LoadCategoryTree(Source(), &how);
    EXPECT_EQ(how, TreeLoad::kUnreadable);
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->At(2).Name, "Bank");
    EXPECT_EQ(list->Selected(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rfind("Tree.Dat nicht lesbar (", 0), 0u) << log[0];
    // Loading must leave the unusable file as it was; only a save replaces it.
    EXPECT_EQ(dir.ReadFile("TREE.DAT"), c.bytes);
  }
}

// A file that outlived a restore or a deletion while the setting was off: picking its line
// would hand a dead INDEX to the booking or the account.
TEST_F(TreeFileTest, ALineWhoseCategoryKatNoLongerHasRebuildsTheTreeFromKat) {
  std::vector<std::uint8_t> stale;
  Put16(stale, 1501);
  Put16(stale, 3);
  Put16(stale, 100);
  Put16(stale, 20);
  PutNode(stale, "Kategorien", {}, 1, 2, 1, true);
  PutNode(stale, "Auto", {2}, 2, 0, 2, false);
  PutNode(stale, "Versicherung", {}, 99, 0, 2, false);  // INDEX 99 is not in KAT
  Put16(stale, 2);
  dir.WriteFile("TREE.DAT", stale);

  TreeLoad how;
  auto list = categories::LoadCategoryTree(Source(), &how);
  EXPECT_EQ(how, TreeLoad::kUnreadable);
  for (int i = 0; i < list->Count(); ++i) {
    EXPECT_TRUE(Source().Read(list->At(i).Index).has_value())
        << "line " << i << " '" << list->At(i).Name << "' INDEX " << list->At(i).Index;
  }
  // Bank takes the place of the line with INDEX 99, and the stored selection of 2 is dropped for
  // 0.
  ASSERT_EQ(list->Count(), 3);
  EXPECT_EQ(list->At(2).Name, "Bank");
  EXPECT_EQ(list->Selected(), 0);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "Tree.Dat nicht lesbar (Kategorie 99 'Versicherung' fehlt in KAT), "
            "Kategorienbaum aus KAT neu aufgebaut");
  EXPECT_EQ(dir.ReadFile("TREE.DAT"), stale);
}

TEST_F(TreeFileTest, AKeptTreeShowsTheNamesAndSonsKatHasToday) {
  std::vector<std::uint8_t> renamed;
  Put16(renamed, 1501);
  Put16(renamed, 2);
  Put16(renamed, 100);
  Put16(renamed, 20);
  PutNode(renamed, "Kategorien", {}, 1, 1, 1, true);
  PutNode(renamed, "Wagen", {}, 2, 3, 2, false);  // renamed and its sons deleted since
  Put16(renamed, 1);
  dir.WriteFile("TREE.DAT", renamed);

  TreeLoad how;
  auto list = categories::LoadCategoryTree(Source(), &how);
  EXPECT_EQ(how, TreeLoad::kLoaded);
  EXPECT_TRUE(log.empty());
  // Bank is in KAT but not in the file: a usable file keeps its own set of lines, and only their
  // names and counts are refreshed.
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->At(0).Name, "Kategorien");
  EXPECT_EQ(list->At(0).Sons, 1);  // the expanded root counts the one son it lists
  EXPECT_EQ(list->At(1).Name, "Auto");
  EXPECT_EQ(list->At(1).Sons, 0);
  EXPECT_EQ(list->Selected(), 1);
}

TEST_F(TreeFileTest, TheSettingDecidesWhetherTheTreeIsKept) {
  auto list = categories::LoadCategoryTree(Source());
  safety::CurrentUserRecord().KeepCategoryTree = false;
  // Returns true although nothing is written, so the result says that nothing failed, not that a
  // file exists.
  EXPECT_TRUE(categories::SaveCategoryTreeIfKept(*list));
  EXPECT_FALSE(dir.Exists("TREE.DAT"));
  safety::CurrentUserRecord().KeepCategoryTree = true;
  EXPECT_TRUE(categories::SaveCategoryTreeIfKept(*list));
  EXPECT_TRUE(dir.Exists("TREE.DAT"));
}

}  // namespace
}  // namespace categoriestest
