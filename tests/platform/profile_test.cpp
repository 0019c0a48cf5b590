/*
 * Tests the ini-style profile at two levels. The Profile class parses, looks up, edits and
 * serializes text in memory; the free functions do the same to the file that ProfilePath names,
 * where each write must be on disk when the call returns. File tests redirect the path with
 * ScopedProfilePath or environment variables, so the user's own profile stays untouched.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "temp_folder.h"

namespace {

using platformtest::TempFolder;

// Mixes what a reader must cope with: a comment, blank lines, blanks around a key and its value,
// and a line without an equals sign.
const char kWinIni[] =
    "; written by kassiopa-setup\n"
    "[windows]\n"
    "device=PDF,kassiopa-pdf,PDF:\n"
    "\n"
    "[Paradox Engine]\n"
    "UserName=Kassiopa\n"
    "NetNamePath = /home/anna/kassiopa \n"
    "this line is no key\n"
    "\n"
    "[Drives]\n"
    "A=/media/usb\n";

TEST(ProfileTest, ReadsSectionsAndKeysWithoutRegardToCase) {
  platform::Profile profile;
  profile.Parse(kWinIni);
  EXPECT_EQ(profile.GetString("WINDOWS", "Device"), "PDF,kassiopa-pdf,PDF:");
  EXPECT_EQ(profile.GetString("paradox engine", "netnamepath"), "/home/anna/kassiopa");
  EXPECT_EQ(profile.GetString("Paradox Engine", "Missing", "dflt"), "dflt");
  EXPECT_FALSE(profile.Find("Nowhere", "UserName"));
  // Names come back in file order and in the spelling of the file, whatever case was asked for.
  EXPECT_EQ(profile.Sections(), (std::vector<std::string>{"windows", "Paradox Engine", "Drives"}));
  EXPECT_EQ(profile.Keys("paradox ENGINE"), (std::vector<std::string>{"UserName", "NetNamePath"}));
}

TEST(ProfileTest, RewritingKeepsCommentsForeignLinesAndFirstSpelling) {
  platform::Profile profile;
  profile.Parse(kWinIni);
  profile.SetString("PARADOX ENGINE", "username", "Anna");  // existing: keeps "UserName"
  profile.SetString("Paradox Engine", "MaxTables", "5");    // new key: after the last key
  profile.SetString("PdoxWin", "Version", "4.5");           // new section at the end
  profile.DeleteKey("drives", "a");
  // NetNamePath loses the blanks around its equals sign although nobody set it, since key lines
  // are written in one form. MaxTables goes below the foreign line but above the blank line that
  // ends the section. The emptied Drives section keeps its header, and the new section gets a
  // blank line before it.
  EXPECT_EQ(profile.Serialize(),
            "; written by kassiopa-setup\n"
            "[windows]\n"
            "device=PDF,kassiopa-pdf,PDF:\n"
            "\n"
            "[Paradox Engine]\n"
            "UserName=Anna\n"
            "NetNamePath=/home/anna/kassiopa\n"
            "this line is no key\n"
            "MaxTables=5\n"
            "\n"
            "[Drives]\n"
            "\n"
            "[PdoxWin]\n"
            "Version=4.5\n");
}

TEST(ProfileTest, IntegersQuotesAndLineBreaksInValues) {
  platform::Profile profile;
  profile.Parse("[A]\nn= 42 days\nbad=x1\nneg=-7\nq=\"  padded  \"\n");
  // The leading number counts and the rest is ignored; a value that starts with no number gives
  // the default, as "x1" does below.
  EXPECT_EQ(profile.GetInt("a", "n", 0), 42);
  EXPECT_EQ(profile.GetInt("a", "bad", 9), 9);
  EXPECT_EQ(profile.GetInt("a", "neg", 0), -7);
  EXPECT_EQ(profile.GetInt("a", "none", 3), 3);
  // Quotes protect the blanks inside them from trimming and are not part of the value.
  EXPECT_EQ(profile.GetString("a", "q"), "  padded  ");
  // A value cannot break out of its line into a section or key of its own.
  profile.SetString("A", "evil", "x\n[windows]\ndevice=y");
  platform::Profile reread;
  reread.Parse(profile.Serialize());
  EXPECT_FALSE(reread.HasSection("windows"));
  // Each line break was turned into one blank.
  EXPECT_EQ(reread.GetString("A", "evil"), "x [windows] device=y");
}

TEST(ProfileTest, DamagedTextNeverBreaksTheReader) {
  platform::Profile profile;
  const char kDamaged[] = "\xEF\xBB\xBF[ok]\r\nk=v\r\n[\n]\n=novalue\n[broken\n\0\x01=2\n";
  // The length is passed explicitly because the text holds a zero byte, where a plain C string
  // would end. The 1 taken off is the closing terminator.
  profile.Parse(std::string_view(kDamaged, sizeof kDamaged - 1));
  EXPECT_EQ(profile.GetString("ok", "k"), "v");  // CRLF and byte-order mark are fine
  platform::Profile again;
  again.Parse(profile.Serialize());
  // What the reader kept must read back to the same text, so repeated saving cannot change the
  // file further.
  EXPECT_EQ(again.Serialize(), profile.Serialize());
}

TEST(ProfileFileTest, WriteThroughRoundTripAndScopedPath) {
  TempFolder folder;
  // The two folders do not exist yet; the first write has to create them.
  const auto path = folder.Path() / "config" / "kassiopa" / "win.ini";
  {
    platform::ScopedProfilePath scoped(path);
    EXPECT_EQ(platform::ProfilePath(), path);
    EXPECT_EQ(platform::GetProfileString("windows", "device", "none"), "none");
    EXPECT_TRUE(platform::WriteProfileString("windows", "device", "PDF,kassiopa-pdf,PDF:"));
    EXPECT_TRUE(platform::WriteProfileString("Paradox Engine", "UserName", "Anna"));
    EXPECT_EQ(platform::GetProfileString("WINDOWS", "DEVICE"), "PDF,kassiopa-pdf,PDF:");
    EXPECT_TRUE(platform::DeleteProfileKey("windows", "device"));
    EXPECT_EQ(platform::GetProfileInt("windows", "device", -1), -1);
    // A closing bracket in the name would end the section header too early, so the write is
    // refused.
    EXPECT_FALSE(platform::WriteProfileString("bad]name", "k", "v"));
  }
  EXPECT_NE(platform::ProfilePath(), path);
  // Deleting the only key leaves the header, and the refused write has left no trace.
  EXPECT_EQ(folder.Read("config/kassiopa/win.ini"),
            "[windows]\n\n[Paradox Engine]\nUserName=Anna\n");
}

TEST(ProfileFileTest, AnUnreadableFileIsNotOverwritten) {
  // Root ignores the permission bits, so the chmod below would not make the file unreadable.
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  TempFolder folder;
  const auto path = folder.Write("win.ini", "[Drives]\nA=/media/usb\n");
  ::chmod(path.c_str(), 0);
  platform::ScopedProfilePath scoped(path);
  // Writing one key means rewriting the file. If the old content cannot be read, the write must
  // fail, or the entry for A would be lost.
  EXPECT_FALSE(platform::WriteProfileString("Drives", "B", "/tmp"));
  ::chmod(path.c_str(), 0600);
  EXPECT_EQ(folder.Read("win.ini"), "[Drives]\nA=/media/usb\n");
}

TEST(ProfileFileTest, AFolderInPlaceOfTheFileIsLeftAlone) {
  TempFolder folder;
  // Writing this file makes win.ini a folder.
  folder.Write("win.ini/keep.txt", "x");
  platform::ScopedProfilePath scoped(folder.Path() / "win.ini");
  EXPECT_EQ(platform::GetProfileString("Drives", "A", "none"), "none");
  EXPECT_FALSE(platform::WriteProfileString("Drives", "A", "/media/usb"));
  EXPECT_EQ(folder.Read("win.ini/keep.txt"), "x");
}

TEST(ProfileFileTest, EnvironmentChoosesTheFileWhenNothingIsSet) {
  const char* savedIni = std::getenv("KASSIOPA_WIN_INI");
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  // Copied because the setenv and unsetenv calls below may invalidate the pointers from getenv.
  const std::string keepIni = savedIni ? savedIni : "";
  const std::string keepXdg = savedXdg ? savedXdg : "";
  ::unsetenv("KASSIOPA_WIN_INI");
  ::setenv("XDG_CONFIG_HOME", "/xdg/conf", 1);
  EXPECT_EQ(platform::ProfilePath(), std::filesystem::path("/xdg/conf/kassiopa/win.ini"));
  ::setenv("KASSIOPA_WIN_INI", "/elsewhere/win.ini", 1);
  // The direct file setting wins even though XDG_CONFIG_HOME is still set.
  EXPECT_EQ(platform::ProfilePath(), std::filesystem::path("/elsewhere/win.ini"));
  // The old pointer serves only as a null test here, which tells an unset variable from an empty
  // one.
  if (savedIni)
    ::setenv("KASSIOPA_WIN_INI", keepIni.c_str(), 1);
  else
    ::unsetenv("KASSIOPA_WIN_INI");
  if (savedXdg)
    ::setenv("XDG_CONFIG_HOME", keepXdg.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
