/*
 * Checks how drive letters that the profile maps to folders answer questions about existence,
 * readiness, space and paths. Each fixture test gets its own temporary folder and a profile path
 * inside it, so what Map writes is what the drive functions read back. The capacity parser works
 * on plain strings and is tested without the fixture.
 */
#include "platform/drives.h"

#include <gtest/gtest.h>

#include "platform/profile.h"
#include "temp_folder.h"

namespace {

using platformtest::TempFolder;

class DrivesTest : public ::testing::Test {
protected:
  DrivesTest() : m_profile(m_folder.Path() / "win.ini") {}

  void Map(const std::string& key, const std::string& value) {
    // A failed ASSERT_TRUE leaves only Map; the calling test runs on with the drive unmapped.
    ASSERT_TRUE(platform::WriteProfileString("Drives", key, value));
  }

  // Must stay above m_profile: members are built in declaration order, and the profile path is
  // taken from this folder.
  TempFolder m_folder;
  platform::ScopedProfilePath m_profile;
};

TEST_F(DrivesTest, UnmappedDrivesDoNotExist) {
  EXPECT_FALSE(platform::DriveExists('A'));
  EXPECT_FALSE(platform::DriveSpaceOf('A'));
  EXPECT_FALSE(platform::ResolveDrivePath("A:\\BUCH.DB"));
  EXPECT_FALSE(platform::DriveExists('1'));
}

TEST_F(DrivesTest, AFolderWithCapacityIsADiskette) {
  const auto media = m_folder.Path() / "floppy";
  std::filesystem::create_directory(media);
  Map("A", media.string());
  Map("A.Capacity", "1440K");
  ASSERT_TRUE(platform::DriveExists('a'));
  ASSERT_TRUE(platform::DriveReady('A'));

  auto empty = platform::DriveSpaceOf('A');
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->used, 0u);
  // 1440K counts 1024 bytes per K: 1440 * 1024 = 1474560.
  EXPECT_EQ(empty->free, 1474560u);
  EXPECT_EQ(empty->total, 1474560u);

  m_folder.Write("floppy/KASSIOPA/BUCH.DB", std::string(1000, 'x'));
  m_folder.Write("floppy/DAT.LST", std::string(24, 'y'));
  auto full = platform::DriveSpaceOf('A');
  ASSERT_TRUE(full);
  // 1000 + 24 bytes: files in subfolders count, and sizes are not rounded up to blocks.
  EXPECT_EQ(full->used, 1024u);
  EXPECT_EQ(full->free, 1474560u - 1024u);
  EXPECT_EQ(full->total, full->free + full->used);

  // More than the capacity on the medium: nothing free, the total grows with the files.
  Map("A.Capacity", "1000");
  auto over = platform::DriveSpaceOf('A');
  ASSERT_TRUE(over);
  EXPECT_EQ(over->free, 0u);
  EXPECT_EQ(over->total, 1024u);
}

TEST_F(DrivesTest, WithoutCapacityTheFileSystemGivesTheFreeSpace) {
  m_folder.Write("stick/a.dat", std::string(10, 'x'));
  Map("B", (m_folder.Path() / "stick").string());
  auto space = platform::DriveSpaceOf('B');
  ASSERT_TRUE(space);
  EXPECT_EQ(space->used, 10u);
  EXPECT_GT(space->free, 0u);
  EXPECT_EQ(space->total, space->free + space->used);
}

TEST_F(DrivesTest, AMappedDriveWithoutItsFolderIsNotReady) {
  Map("A", (m_folder.Path() / "no-medium").string());
  EXPECT_TRUE(platform::DriveExists('A'));
  EXPECT_FALSE(platform::DriveReady('A'));
  EXPECT_FALSE(platform::DriveSpaceOf('A'));
}

TEST_F(DrivesTest, DosPathsResolveIntoTheFolderAndNeverClimbOut) {
  Map("A", "/media/usb");
  EXPECT_EQ(platform::ResolveDrivePath("A:\\KASSIOPA\\BUCH.DB"),
            std::filesystem::path("/media/usb/KASSIOPA/BUCH.DB"));
  // A lower-case letter, forward slashes and a doubled separator are accepted too.
  EXPECT_EQ(platform::ResolveDrivePath("a:/x//y"), std::filesystem::path("/media/usb/x/y"));
  EXPECT_EQ(platform::ResolveDrivePath("A:"), std::filesystem::path("/media/usb"));
  EXPECT_FALSE(platform::ResolveDrivePath("A:\\..\\etc\\passwd"));
  // Without a drive letter there is no mapping to resolve against.
  EXPECT_FALSE(platform::ResolveDrivePath("BUCH.DB"));
}

TEST(CapacityTest, Forms) {
  EXPECT_EQ(platform::ParseCapacity("1457664"), 1457664u);
  // Blanks around the number and a small k are allowed: 720 * 1024 = 737280.
  EXPECT_EQ(platform::ParseCapacity(" 720k "), 737280u);
  EXPECT_EQ(platform::ParseCapacity("2M"), 2097152u);
  EXPECT_FALSE(platform::ParseCapacity(""));
  EXPECT_FALSE(platform::ParseCapacity("K"));
  EXPECT_FALSE(platform::ParseCapacity("-5"));
  EXPECT_FALSE(platform::ParseCapacity("12 MB"));
  // A number too large for the result gives no value instead of a wrapped one.
  EXPECT_FALSE(platform::ParseCapacity("99999999999999999999M"));
}

}  // namespace
