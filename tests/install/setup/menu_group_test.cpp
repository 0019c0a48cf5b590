#include "install/setup/menu_group.h"

#include <gtest/gtest.h>

#include "install/setup/run_tool.h"
#include "setup_fixture.h"

namespace {

namespace fs = std::filesystem;

using setuptest::ReadBytes;

// desktop-file-validate on every entry; skipped when the tool is missing.
void ExpectValidEntries(const std::vector<fs::path>& entries) {
  if (setup::RunTool({"desktop-file-validate", "--help"}) != 0) {
    GTEST_SKIP() << "desktop-file-validate is not installed (desktop-file-utils)";
  }
  for (const fs::path& entry : entries) {
    EXPECT_EQ(setup::RunTool({"desktop-file-validate", entry.string()}, false), 0) << entry;
  }
}

TEST(MenuGroupCommandTest, SplitsArgumentsAndKeepsQuotedCommas) {
  std::string name;
  std::vector<std::string> arguments;
  ASSERT_TRUE(setup::MenuGroup::ParseCommand(
      "[AddItem(\"/home/e m/a,b/kassiopa\", Lies Mich ,x,0)]", name, arguments));
  EXPECT_EQ(name, "AddItem");
  EXPECT_EQ(arguments,
            (std::vector<std::string>{"\"/home/e m/a,b/kassiopa\"", "Lies Mich", "x", "0"}));
  for (const char* bad : {"CreateGroup(x)", "[CreateGroup x]", "[(x)]", "[A(\"x)]"}) {
    EXPECT_FALSE(setup::MenuGroup::ParseCommand(bad, name, arguments)) << bad;
  }
  EXPECT_EQ(setup::MenuGroup::SplitCommandLine("xdg-open \"/a b/LIESMICH.TXT\""),
            (std::vector<std::string>{"xdg-open", "/a b/LIESMICH.TXT"}));
  EXPECT_EQ(setup::MenuGroup::QuoteExecArgument("/a b/$x%"), "\"/a b/\\$x%%\"");
  EXPECT_EQ(setup::MenuGroup::QuoteExecArgument("/opt/kassiopa"), "/opt/kassiopa");
}

class MenuGroupTest : public ::testing::Test {
protected:
  setuptest::Sandbox m_box;
  setup::MenuGroup m_group{setup::MenuFolders::FromEnvironment()};
  std::string m_error;
};

TEST_F(MenuGroupTest, TheCommandsMakeValidEntriesWithTheProgramsIcon) {
  const fs::path target = m_box.Root() / "Meine Finanzen";
  setuptest::WriteBytes(target / "kassiopa.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
  const std::string program = "\"" + (target / "kassiopa").string() + "\"";
  for (const std::string& command : {std::string("[CreateGroup(RALO - Kassiopa)]"),
                                     "[AddItem(" + program + ",RALO - Kassiopa," + program + ",0)]",
                                     "[AddItem(xdg-open \"" + (target / "LIESMICH.TXT").string() +
                                         "\", Lies Mich, accessories-text-editor, 0)]"}) {
    ASSERT_TRUE(m_group.Execute(command, m_error)) << command << ": " << m_error;
  }
  EXPECT_TRUE(m_group.GroupExists("RALO - Kassiopa"));
  const std::vector<fs::path> entries = m_group.Entries("RALO - Kassiopa");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].parent_path(), m_box.DataHome() / "applications" / "kassiopa-ralo-kassiopa");
  const std::string main = ReadBytes(entries[1]);
  EXPECT_NE(main.find("Name=RALO - Kassiopa\n"), std::string::npos) << main;
  EXPECT_NE(main.find("Exec=\"" + (target / "kassiopa").string() + "\"\n"), std::string::npos)
      << main;
  EXPECT_NE(main.find("Icon=" + (target / "kassiopa.svg").string() + "\n"), std::string::npos);
  EXPECT_NE(main.find("Path=" + target.string() + "\n"), std::string::npos);
  EXPECT_NE(ReadBytes(entries[0]).find("Icon=accessories-text-editor\n"), std::string::npos);
  EXPECT_TRUE(
      fs::exists(m_box.DataHome() / "desktop-directories" / "kassiopa-ralo-kassiopa.directory"));
  EXPECT_TRUE(fs::exists(m_box.ConfigHome() / "menus" / "applications-merged" /
                         "kassiopa-ralo-kassiopa.menu"));
  std::vector<fs::path> all = entries;
  all.push_back(m_box.DataHome() / "desktop-directories" / "kassiopa-ralo-kassiopa.directory");
  ExpectValidEntries(all);
}

TEST_F(MenuGroupTest, DeleteGroupRemovesEverythingOfItAndNothingElse) {
  setuptest::WriteBytes(m_box.DataHome() / "applications" / "other.desktop", "fremd");
  ASSERT_TRUE(m_group.Execute("[CreateGroup(RALO - Kassiopa)]", m_error));
  ASSERT_TRUE(
      m_group.Execute("[AddItem(/opt/k/kassiopa,RALO - Kassiopa,/opt/k/kassiopa,0)]", m_error));
  ASSERT_TRUE(m_group.Execute("[DeleteGroup(RALO - Kassiopa)]", m_error));
  EXPECT_FALSE(m_group.GroupExists("RALO - Kassiopa"));
  EXPECT_EQ(setuptest::Tree(m_box.DataHome()),
            (std::map<std::string, std::string>{{"applications/other.desktop", "fremd"}}));
  EXPECT_FALSE(fs::exists(m_box.ConfigHome() / "menus" / "applications-merged" /
                          "kassiopa-ralo-kassiopa.menu"));
}

TEST_F(MenuGroupTest, UnknownCommandsAndItemsWithoutAGroupAreRefused) {
  EXPECT_FALSE(m_group.Execute("[ShowGroup(x,1)]", m_error));
  EXPECT_NE(m_error.find("nicht verständlich"), std::string::npos);
  EXPECT_FALSE(m_group.Execute("[AddItem(/opt/k/kassiopa)]", m_error));
  EXPECT_NE(m_error.find("Programmgruppe"), std::string::npos);
  EXPECT_TRUE(setuptest::Tree(m_box.DataHome()).empty());
}

}  // namespace
