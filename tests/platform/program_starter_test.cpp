/*
 * Tests the search for a program along a path list, the check for plain file names, and the start
 * of a program when no starter is installed. The search runs on small files in a temporary folder,
 * where only the permission bits decide what counts as a program.
 */
#include "platform/program_starter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "temp_folder.h"

namespace {

using platformtest::TempFolder;

TEST(FindProgramTest, SearchesThePathForExecutablesOnly) {
  TempFolder folder;
  const auto first = folder.Write("one/rechner", "#!/bin/sh\n");
  const auto second = folder.Write("two/rechner", "#!/bin/sh\n");
  const auto plain = folder.Write("one/notes", "text");
  ::chmod(second.c_str(), 0755);
  (void)first;
  (void)plain;
  const std::string path =
      (folder.Path() / "one").string() + "::" + (folder.Path() / "two").string();
  // one/rechner is not executable, so two/rechner is found; the empty entry is skipped.
  EXPECT_EQ(platform::FindProgram("rechner", path), second);
  EXPECT_FALSE(platform::FindProgram("notes", path));
  EXPECT_FALSE(platform::FindProgram("", path));
  // A name that is already a full path is found without a path list.
  EXPECT_EQ(platform::FindProgram(second.string()), second);
  EXPECT_TRUE(platform::FindProgram("sh"));  // the real PATH
}

TEST(FindProgramTest, PlainFileNames) {
  for (const char* good : {"BUCH.DB", "import.bat", "KASSIOPA.GRP", "Trans.Dat"}) {
    SCOPED_TRACE(good);
    EXPECT_TRUE(platform::IsPlainFileName(good));
  }
  // Separators of both kinds and a drive prefix are refused, and so is ".." inside a name, as in
  // "x..y".
  for (const char* bad :
       {"", ".", "..", "../x", "a/b", "a\\b", "C:BUCH.DB", "/etc/passwd", "x..y"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(platform::IsPlainFileName(bad));
  }
}

TEST(ProgramStarterTest, WithoutAStarterNothingStarts) {
  // 0 means that nothing was started.
  EXPECT_EQ(platform::StartProgram({"sh", {"-c", "exit 0"}, {}}), 0);
  EXPECT_FALSE(platform::CurrentProgramStarter().IsRunning(1));
}

}  // namespace
