#include "base/string_table.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace base {
namespace {

TEST(StringTableTest, EscapesAndEdgeBlanksSurviveTheBuild) {
  // Leading blank, trailing blank written as \s, carriage returns, UTF-8.
  EXPECT_EQ(StringText(8), " ohne Nachkommastellen.");
  EXPECT_EQ(StringText(10), ", ggf. gefolgt von Komma und bis zu ");
  EXPECT_EQ(StringText(7), "\r\rZul\xC3\xA4ssig an dieser Stelle ist eine Ziffernfolge");
  EXPECT_EQ(StringText(26), "An dieser Stelle mu\xC3\x9F etwas eingegeben werden!");
  EXPECT_EQ(StringText(24), "'MM/JJ'. Das Jahr darf auch 4-stellig angegeben werden.");
}

TEST(StringTableTest, UnknownIdsGiveAnEmptyText) {
  EXPECT_EQ(StringText(0), "");
  EXPECT_EQ(StringText(-1), "");
  EXPECT_EQ(StringText(99999999), "");
}

}  // namespace
}  // namespace base

namespace base {
namespace {

// The build compiles resources/strings.tsv with this generator; a bad line must stop the
// build instead of dropping or changing a text.
class StringTableGeneratorTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() /
            ("kassiopa_strings_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // Runs the generator on `content`; answers its exit status.
  int Generate(const std::string& content) {
    std::ofstream(m_dir / "strings.tsv", std::ios::binary) << content;
    const std::string command =
        std::string("'") + KASSIOPA_BINARY_DIR + "/src/base/kassiopa_string_table_generator' '" +
        (m_dir / "strings.tsv").string() + "' '" + Output().string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::filesystem::path Output() const { return m_dir / "table.cpp"; }
  std::string OutputText() const {
    std::ifstream in(Output(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::filesystem::path m_dir;
};

TEST_F(StringTableGeneratorTest, RefusesMalformedTables) {
  const char* const cases[] = {
      "1\tab\n1\tcd\n",  // id twice
      "1 ab\n",          // no TAB
      "x\tab\n",         // id not a number
      "-1\tab\n",        // negative id
      "1\tab \n",        // raw trailing blank an editor would strip
      "1\ta\\qb\n",      // unknown escape
      "1\tab\\\n",       // lone backslash
      "1\ta\xFF\n",      // not UTF-8
      "1\ta\xC3\n",      // cut UTF-8 sequence
  };
  for (const char* content : cases) {
    SCOPED_TRACE(content);
    EXPECT_EQ(Generate(content), 1);
    EXPECT_FALSE(std::filesystem::exists(Output()));
  }
}

TEST_F(StringTableGeneratorTest, ResolvesEscapesAndSortsById) {
  ASSERT_EQ(Generate("\xEF\xBB\xBF# comment\r\n\r\n20\tb\\s\r\n3\t\"a\\tb\\\\?\xC3\xA4\\n\r\n"), 0);
  const std::string code = OutputText();
  const std::size_t three = code.find("{3, \"\\\"a\\011b\\\\\\?\\303\\244\\012\", 9}");
  const std::size_t twenty = code.find("{20, \"b \", 2}");
  EXPECT_NE(three, std::string::npos) << code;
  EXPECT_NE(twenty, std::string::npos) << code;
  EXPECT_LT(three, twenty);
  EXPECT_NE(code.find("kStringTableSize = 2;"), std::string::npos);
}

}  // namespace
}  // namespace base
