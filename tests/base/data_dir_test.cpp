#include "base/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_data_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;

class DataDirTest : public ::testing::Test {
protected:
  testsupport::TempDataDir m_dir;
};

TEST_F(DataDirTest, ExistingFilesAreFoundWhateverTheirCase) {
  m_dir.WriteFile("trans.dat", "x");
  m_dir.WriteFile("KONTO.DAT", "x");
  m_dir.WriteFile("Tree.Dat", "x");
  struct Case {
    const char* asked;
    const char* found;
  };
  const Case cases[] = {
      {"Trans.Dat", "trans.dat"},
      {"TRANS.DAT", "trans.dat"},
      {"trans.dat", "trans.dat"},
      {"konto.dat", "KONTO.DAT"},
      {"TREE.DAT", "Tree.Dat"},
      {"tree.dat", "Tree.Dat"},
      // Not there yet: the upper-case spelling, under which it will be created.
      {"Sach.dat", "SACH.DAT"},
      {"fsa.dat", "FSA.DAT"},
      {"KRE.DAT", "KRE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::optional<fs::path> path = ResolveDataFile(c.asked);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, m_dir.File(c.found));
  }
}

TEST_F(DataDirTest, AnExactSpellingWinsOverOtherSpellings) {
  m_dir.WriteFile("trans.dat", "a");
  m_dir.WriteFile("Trans.Dat", "b");
  EXPECT_EQ(*ResolveDataFile("trans.dat"), m_dir.File("trans.dat"));
  EXPECT_EQ(*ResolveDataFile("Trans.Dat"), m_dir.File("Trans.Dat"));
  // Neither exact nor upper case: the first spelling in byte order.
  EXPECT_EQ(*ResolveDataFile("TRANS.dat"), m_dir.File("Trans.Dat"));
  m_dir.WriteFile("TRANS.DAT", "c");
  EXPECT_EQ(*ResolveDataFile("TRANS.dat"), m_dir.File("TRANS.DAT"));
}

TEST_F(DataDirTest, UnsafeNamesAreRefused) {
  for (const char* name : {"", ".", "..", "../KONTO.DAT", "a/b", "a\\b", "/etc/passwd",
                           "c:KONTO.DAT", "x..y", "\\KONTO.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(IsPlainFileName(name));
    EXPECT_FALSE(ResolveDataFile(name));
  }
  EXPECT_FALSE(ResolveDataFile(std::string("a\0b", 3)));
  for (const char* name : {"KONTO.DAT", "import.$$$", "kontotan.001", "Logo.BMP", "a b"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsPlainFileName(name));
  }
}

TEST_F(DataDirTest, ProgramPathsStayInsideTheDataDirectory) {
  fs::create_directory(m_dir.File("IMPORT.$$$"));
  m_dir.WriteFile("IMPORT.$$$/kassiopa.grp", "x");
  struct Case {
    const char* asked;
    const char* found;  // nullptr: refused
  };
  const Case cases[] = {
      {"import.$$$/Kassiopa.grp", "IMPORT.$$$/kassiopa.grp"},
      {".\\import.$$$\\KASSIOPA.GRP", "IMPORT.$$$/kassiopa.grp"},
      {"import.$$$//new.dat", "IMPORT.$$$/NEW.DAT"},
      {"kto_tan/kontotan.001", "KTO_TAN/KONTOTAN.001"},
      {"./KONTO.DAT", "KONTO.DAT"},
      {"import.$$$/../../etc/passwd", nullptr},
      {"/etc/passwd", nullptr},
      {"\\etc\\passwd", nullptr},
      {"a:\\KONTO.DAT", nullptr},
      {"", nullptr},
      {"./", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const std::optional<fs::path> path = ResolveDataPath(c.asked);
    if (c.found == nullptr) {
      EXPECT_FALSE(path);
    } else {
      ASSERT_TRUE(path);
      EXPECT_EQ(*path, m_dir.Path() / c.found);
    }
  }
}

TEST_F(DataDirTest, AbsolutePathsAreResolvedToo) {
  m_dir.WriteFile("bb.dat", "x");
  const std::string asked = m_dir.Path().string() + "/BB.DAT";
  EXPECT_EQ(*ResolvePath(asked), m_dir.File("bb.dat"));
  EXPECT_EQ(*ResolvePath("BB.Dat"), m_dir.File("bb.dat"));
  EXPECT_FALSE(ResolvePath(m_dir.Path().string() + "/../x"));
}

TEST(DataDirSettingTest, DefaultsToTheCurrentDirectoryAndHelpersRestoreIt) {
  ASSERT_TRUE(DataDirectorySetting().empty());
  EXPECT_EQ(DataDirectory(), fs::current_path());
  fs::path inner;
  {
    testsupport::TempDataDir outer;
    {
      testsupport::TempDataDir nested;
      inner = nested.Path();
      EXPECT_EQ(DataDirectory(), nested.Path());
      EXPECT_TRUE(fs::is_directory(inner));
    }
    EXPECT_FALSE(fs::exists(inner)) << "the folder goes with its helper";
    EXPECT_EQ(DataDirectory(), outer.Path());
  }
  EXPECT_TRUE(DataDirectorySetting().empty());
  EXPECT_EQ(DataDirectory(), fs::current_path());
}

}  // namespace
}  // namespace base
