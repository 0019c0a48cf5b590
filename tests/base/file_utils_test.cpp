/*
 * Exercises the file and folder helpers against a temporary data directory that the fixture
 * creates anew for each of its tests. Names go to the helpers as plain strings, and many outcomes
 * are then checked through TempDataDir or std::filesystem, so that a helper is not judged by its
 * own answer alone. The cases fix the shared naming rules: letter case does not matter, a
 * backslash separates folders too, and a path with ".." is refused.
 */
#include "base/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_data_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

class FileUtilsTest : public ::testing::Test {
protected:
  // The content never matters here, just the name and the size. The default of one byte keeps the
  // file from being empty.
  void Touch(const std::string& name, std::size_t size = 1) {
    m_dir.WriteFile(name, std::string(size, 'x'));
  }
  testsupport::TempDataDir m_dir;
};

TEST_F(FileUtilsTest, FileExistsForFilesThatCanBeOpened) {
  Touch("KONTO.DAT");
  fs::create_directory(m_dir.File("KTO_TAN"));
  Touch("KTO_TAN/kontotan.001");
  EXPECT_TRUE(FileExists("KONTO.DAT"));
  EXPECT_TRUE(FileExists("konto.dat"));
  EXPECT_TRUE(FileExists("kto_tan\\KONTOTAN.001"));
  EXPECT_TRUE(FileExists((m_dir.Path() / "konto.dat").string()));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("KRE.DAT"));
  EXPECT_FALSE(FileExists("KTO_TAN")) << "a folder is no file";
  // The path would lead back to an existing file, yet the ".." alone is enough to refuse it.
  EXPECT_FALSE(FileExists("KTO_TAN/../KONTO.DAT"));
}

TEST_F(FileUtilsTest, DeleteFileIfExists) {
  Touch("bb.dat");
  EXPECT_TRUE(DeleteFileIfExists("BB.DAT"));
  // The second call finds nothing left, so true means that a file was really deleted.
  EXPECT_FALSE(DeleteFileIfExists("BB.DAT"));
  fs::create_directory(m_dir.File("SEITEN"));
  EXPECT_FALSE(DeleteFileIfExists("Seiten"));
  EXPECT_TRUE(fs::is_directory(m_dir.File("SEITEN")));
}

TEST(DosPatternTest, WildcardsIgnoreCase) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // The pattern has to cover the whole name. A '?' takes exactly one character, so "BUCH.D" fails
  // against "BUCH.D?". A '*' must be able to grow again after a false start: for "*abd" in
  // "abcabd" the first "ab" is followed by 'c', and the match succeeds when the star takes "abc".
  const Case cases[] = {
      {"kontotan.001", "KONTOTAN.*", true},
      {"KONTOTAN", "kontotan.*", true},  // DOS: no extension matches ".*"
      {"kontotan.", "kontotan.*", true},
      {"kontotanx.001", "kontotan.*", false},
      {"README", "*.*", true},
      {"a.b.c", "*.c", true},
      {"TREE.DAT", "?REE.DAT", true},
      {"REE.DAT", "?REE.DAT", false},
      {"BUCH.DB", "*.DB", true},
      {"BUCH~", "*.DB", false},
      {"BUCH.DB", "BUCH.D?", true},
      {"BUCH.D", "BUCH.D?", false},
      {"x", "*", true},
      {"abcabd", "*abd", true},
      {"abc", "a*b*c*", true},
      {"abc", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " ~ " + c.pattern);
    EXPECT_EQ(MatchesDosPattern(c.name, c.pattern), c.matches);
  }
}

TEST_F(FileUtilsTest, DeleteMatchingDeletesInTheFolderWhereItFound) {
  // Sorted by byte value, capitals before small letters, because the list is compared in order
  // with what Names() returns, also as the expected rest when nothing matches.
  const Names files = {"BB.DAT", "KONTOTAN", "KONTOTAN.001", "README", "kontotan.002", "tree.dat"};
  struct Case {
    const char* pattern;
    int deleted;
    Names left;
  };
  const Case cases[] = {
      {"kontotan.*", 3, {"BB.DAT", "README", "tree.dat"}},
      {"*.DAT", 2, {"KONTOTAN", "KONTOTAN.001", "README", "kontotan.002"}},
      {"?REE.DAT", 1, {"BB.DAT", "KONTOTAN", "KONTOTAN.001", "README", "kontotan.002"}},
      {"*.*", 6, {}},
      {"NOTHING.*", 0, files},
      {"", 0, files},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    // Deleting changes the folder, so each pattern starts with a fresh one. DeleteMatching is
    // given no directory and has to work in this newest one, not in the fixture's.
    testsupport::TempDataDir dir;
    for (const std::string& f : files) dir.WriteFile(f, "x");
    EXPECT_EQ(DeleteMatching(c.pattern), c.deleted);
    EXPECT_EQ(dir.Names(), c.left);
  }
}

TEST_F(FileUtilsTest, DeleteMatchingWithAFolderLeavesTheDataDirectoryAlone) {
  fs::create_directory(m_dir.File("import.$$$"));
  for (const char* name : {"import.$$$/kontotan.001", "import.$$$/KONTOTAN.002",
                           "import.$$$/konto.dat", "kontotan.001"}) {
    Touch(name);
  }
  fs::create_directory(m_dir.File("import.$$$/kontotan.dir"));
  fs::permissions(m_dir.File("import.$$$/kontotan.001"), fs::perms::owner_read);
  // Three entries in the folder fit the pattern, but kontotan.dir is a folder and is not counted.
  // The file of the same name in the data directory itself shows whether the deletion used the
  // folder part of the pattern.
  EXPECT_EQ(DeleteMatching(".\\IMPORT.$$$\\kontotan.*"), 2) << "read-only too, not folders";
  EXPECT_TRUE(m_dir.Exists("kontotan.001"));
  EXPECT_TRUE(m_dir.Exists("import.$$$/konto.dat"));
  EXPECT_TRUE(m_dir.Exists("import.$$$/kontotan.dir"));
  // A missing folder and a refused path both count as nothing deleted; there is no separate error
  // value.
  EXPECT_EQ(DeleteMatching("missing/*.*"), 0);
  EXPECT_EQ(DeleteMatching("../*.*"), 0);
}

TEST_F(FileUtilsTest, FileSizeRoundsUpToWholeKilobytes) {
  struct Case {
    std::size_t bytes;
    std::int64_t size;
  };
  // The result is a number of bytes rounded up to a multiple of 1024: 1025 bytes need two blocks
  // and give 2048, 10000 bytes need ten and give 10240.
  for (const Case& c : {Case{0, 0}, Case{1, 1024}, Case{1023, 1024}, Case{1024, 1024},
                        Case{1025, 2048}, Case{10000, 10240}}) {
    SCOPED_TRACE(c.bytes);
    Touch("FILE.DAT", c.bytes);
    EXPECT_EQ(FileSizeKB("file.dat"), c.size);
  }
  // An empty file already answers 0, so a file that cannot be measured needs the separate value
  // -1.
  EXPECT_EQ(FileSizeKB("MISSING.DAT"), -1);
  EXPECT_EQ(FileSizeKB(""), -1);
  fs::create_directory(m_dir.File("KTO_TAN"));
  EXPECT_EQ(FileSizeKB("KTO_TAN"), -1);
}

TEST_F(FileUtilsTest, MakeDirAndDirExists) {
  EXPECT_FALSE(DirExists("Seiten"));
  EXPECT_TRUE(MakeDir("Seiten"));
  EXPECT_TRUE(MakeDir("seiten")) << "an existing folder is no error";
  // The folder was asked for as "Seiten" and then "seiten", yet one entry exists, in upper case.
  EXPECT_EQ(m_dir.Names(), Names{"SEITEN"});
  EXPECT_TRUE(DirExists("Seiten"));
  EXPECT_TRUE(DirExists(m_dir.Path().string()));
  EXPECT_FALSE(MakeDir("missing/Bilder")) << "no parents are made";
  EXPECT_FALSE(MakeDir("../Bilder"));
  Touch("KONTO.DAT");
  EXPECT_FALSE(DirExists("KONTO.DAT"));
  // An existing folder counts as success, an existing file of that name does not.
  EXPECT_FALSE(MakeDir("KONTO.DAT"));
  EXPECT_FALSE(DirExists(""));
}

TEST_F(FileUtilsTest, ClearDirEmptiesAndOptionallyRemoves) {
  // A missing folder is made (and is empty).
  EXPECT_TRUE(ClearDir("import.$$$", false));
  EXPECT_TRUE(DirExists("import.$$$"));
  EXPECT_EQ(m_dir.Names(), Names{"IMPORT.$$$"});

  for (const char* name : {"IMPORT.$$$/a.dat", "IMPORT.$$$/B.DAT"}) Touch(name);
  EXPECT_TRUE(ClearDir("Import.$$$", false));
  EXPECT_TRUE(fs::is_empty(m_dir.File("IMPORT.$$$")));

  Touch("IMPORT.$$$/c.dat");
  EXPECT_TRUE(ClearDir("import.$$$", true));
  EXPECT_FALSE(m_dir.Exists("IMPORT.$$$"));

  // A sub-folder is not a file: it and its folder stay.
  fs::create_directories(m_dir.File("KTO_TAN/sub"));
  Touch("KTO_TAN/kontotan.001");
  // The false answer does not mean that nothing happened: the file is deleted although the
  // sub-folder keeps the call from finishing.
  EXPECT_FALSE(ClearDir("KTO_TAN", true));
  EXPECT_FALSE(m_dir.Exists("KTO_TAN/kontotan.001"));
  EXPECT_TRUE(m_dir.Exists("KTO_TAN/sub"));
  EXPECT_FALSE(ClearDir("../x", false));
}

}  // namespace
}  // namespace base
