#include "install/setup/engine_settings.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(EngineSettingsTest, RaisesLowValuesFillsEmptyOnesAndKeepsHigherOnes) {
  platform::Profile profile;
  profile.Parse(
      "[Paradox Engine]\nMaxTables=40\nRecBufs=20\nUserName=Erika\nShareLocal=\nNetType=abc\n"
      "; eigene Notiz\n[fonts]\nArial=arial.ttf\n");
  setup::ApplyEngineMinimums(profile);
  setup::WriteFontEntry(profile);
  struct Expected {
    const char* key;
    const char* value;
  };
  const Expected expected[] = {
      {"MaxTables", "40"}, {"RecBufs", "64"},       {"UserName", "Erika"}, {"ShareLocal", "No"},
      {"NetType", "2"},    {"NetNamePath", "C:\\"}, {"PX35Locking", "No"}, {"MaxLocks", "32"},
      {"MaxFiles", "10"},  {"SwapSize", "128"},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(profile.GetString("Paradox Engine", e.key), e.value) << e.key;
  }
  EXPECT_EQ(profile.GetString("fonts", "Terminal DxJ - Fonts"), "DXJTERM.FON");
  EXPECT_EQ(profile.GetString("fonts", "Arial"), "arial.ttf");
  EXPECT_NE(profile.Serialize().find("; eigene Notiz"), std::string::npos);
}

TEST(EngineSettingsTest, MaxTablesBelowTheMinimumBecomes32) {
  platform::Profile profile;
  profile.Parse("[paradox engine]\nmaxtables=20\n");
  setup::ApplyEngineMinimums(profile);
  EXPECT_EQ(profile.GetInt("Paradox Engine", "MaxTables", 0), 32);
}

}  // namespace
