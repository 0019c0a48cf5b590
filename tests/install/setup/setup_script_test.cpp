#include "install/setup/setup_script.h"

#include <gtest/gtest.h>

#include <string>

namespace {

namespace fs = std::filesystem;

platform::Profile Parse(const std::string& text) {
  platform::Profile profile;
  profile.Parse(text);
  return profile;
}

const std::string kHead =
    "[Target]\ndrive=~/kassiopa/\n[MainProg]\nFile=kassiopa\n[Title]\nWinTitle=RALO - "
    "Kassiopa\n";

TEST(SetupScriptTest, ReadsDisksMarkersAndSubFoldersWhateverTheKeysCase) {
  const setup::ScriptReading reading = setup::ReadSetupScript(Parse(
      kHead +
      "[DISKS]\nNDISK=2\n[Disk 1]\nFILE 1=kassiopa\nfile 2=BUCH.DB%\n[Path 1]\npathname 1=.\\\n"
      "PathName 2=\n[Disk 2]\nfile 1=KONTO.DAT*\nfile 2=kontotan.001%\n[Path 2]\nPathName "
      "1=.\\\nPathName 2=KTO_TAN\\SUB\\\n"));
  ASSERT_TRUE(reading.script) << reading.error;
  const setup::SetupScript& script = *reading.script;
  EXPECT_EQ(script.target, "~/kassiopa/");
  EXPECT_EQ(script.mainProgram, "kassiopa");
  EXPECT_EQ(script.title, "RALO - Kassiopa");
  EXPECT_EQ(script.diskCount, 2);
  ASSERT_EQ(script.files.size(), 4u);
  EXPECT_EQ(script.files[0].name, "kassiopa");
  EXPECT_FALSE(script.files[0].dataFile);
  EXPECT_EQ(script.files[1].name, "BUCH.DB");
  EXPECT_TRUE(script.files[1].dataFile);
  EXPECT_EQ(script.files[1].subFolder, "");
  EXPECT_EQ(script.files[2].name, "KONTO.DAT");
  EXPECT_FALSE(script.files[2].dataFile);
  EXPECT_EQ(script.files[2].disk, 2);
  EXPECT_EQ(script.files[3].subFolder, "KTO_TAN/SUB");
  EXPECT_EQ(script.files[3].index, 2);
}

TEST(SetupScriptTest, RefusesBrokenScriptsWithAMessageNamingThePlace) {
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  };
  const std::string disks = "[Disks]\nndisk=1\n";
  const Case cases[] = {
      {"no target", "[Disks]\nndisk=1\n", "[Target] drive fehlt"},
      {"no disk count", kHead, "[Disks] ndisk fehlt"},
      {"disk count not a number", kHead + "[Disks]\nndisk=zwei\n", "[Disks] ndisk fehlt"},
      {"file without path", kHead + disks + "[Disk 1]\nfile 1=a\n", "PathName 1 fehlt"},
      {"path without file", kHead + disks + "[Path 1]\nPathName 1=.\\\n", "file 1 fehlt"},
      {"unknown section", kHead + disks + "[Extras]\nx=1\n", "Unbekannter Eintrag x in [Extras]"},
      {"empty unknown section", kHead + disks + "[Extras]\n", "Unbekannter Abschnitt [Extras]"},
      {"disk beyond the count", kHead + disks + "[Disk 2]\n", "Unbekannter Abschnitt [Disk 2]"},
      {"unknown key", kHead + disks + "[Disk 1]\nfile 1=a\nfiles=b\n[Path 1]\nPathName 1=\n",
       "Unbekannter Eintrag files"},
      {"key past the end of the list",
       kHead + disks + "[Disk 1]\nfile 1=a\nfile 3=c\n[Path 1]\nPathName 1=\nPathName 3=\n",
       "Unbekannter Eintrag file 3"},
      {"climbing name", kHead + disks + "[Disk 1]\nfile 1=..\n[Path 1]\nPathName 1=\n",
       "Dateiname \"..\""},
      {"name with a slash", kHead + disks + "[Disk 1]\nfile 1=a/b\n[Path 1]\nPathName 1=\n",
       "Dateiname \"a/b\""},
      {"name with a backslash", kHead + disks + "[Disk 1]\nfile 1=..\\x%\n[Path 1]\nPathName 1=\n",
       "nicht zulässig"},
      {"empty name", kHead + disks + "[Disk 1]\nfile 1=%\n[Path 1]\nPathName 1=\n",
       "nicht zulässig"},
      {"climbing path", kHead + disks + "[Disk 1]\nfile 1=a\n[Path 1]\nPathName 1=..\\\n",
       "Pfad \"..\\\""},
      {"climbing inner path",
       kHead + disks + "[Disk 1]\nfile 1=a\n[Path 1]\nPathName 1=KTO\\..\\..\\\n", "Pfad"},
      {"absolute path", kHead + disks + "[Disk 1]\nfile 1=a\n[Path 1]\nPathName 1=\\etc\\\n",
       "Pfad"},
      {"drive path", kHead + disks + "[Disk 1]\nfile 1=a\n[Path 1]\nPathName 1=C:\\DOS\\\n",
       "Pfad"},
      {"section twice",
       kHead + disks + "[Disk 1]\nfile 1=a\n[Path 1]\nPathName 1=\n[disk 1]\nx=1\n",
       "[disk 1] steht zweimal"},
      {"program name with a folder", "[Target]\ndrive=x\n[MainProg]\nFile=../bin/sh\n" + disks,
       "Programmname"},
  };
  for (const Case& c : cases) {
    const setup::ScriptReading reading = setup::ReadSetupScript(Parse(c.text));
    EXPECT_FALSE(reading.script) << c.what;
    EXPECT_NE(reading.error.find("Die Datei DAT.LST ist fehlerhaft:\n"), std::string::npos)
        << c.what;
    EXPECT_NE(reading.error.find(c.message), std::string::npos) << c.what << ": " << reading.error;
  }
}

TEST(SetupScriptTest, TheStartNeedsOnlyTheTarget) {
  const setup::ScriptReading reading =
      setup::ReadSetupScript(Parse("[Target]\ndrive=/opt/k/\n[Extras]\n"), false);
  ASSERT_TRUE(reading.script) << reading.error;
  EXPECT_EQ(reading.script->target, "/opt/k/");
  EXPECT_EQ(reading.script->title, "");
}

}  // namespace
