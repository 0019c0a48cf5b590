// Links in the data directory: one that leads out of it (to a file, to a name not made
// yet, up with "..", round in a loop) is found; one that stays inside is not.

#include "base/outside_link.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/temp_data_dir.h"

namespace base {
namespace {

namespace fs = std::filesystem;

TEST(OutsideLinkTest, LinksOutOfTheDirectoryAreFoundAndLinksInsideAreNot) {
  testsupport::TempDataDir outside;
  outside.WriteFile("fremd.txt", "fremd");
  // The link's text, given the data directory's own name (for the ones through "..").
  using Target = std::function<fs::path(const fs::path& name)>;
  const fs::path up = "..";
  struct Case {
    const char* what;
    Target target;
    bool out;
  };
  const Case cases[] = {
      {"a file outside", [&](const fs::path&) { return outside.File("fremd.txt"); }, true},
      {"a name outside not made yet", [&](const fs::path&) { return outside.File("neu"); }, true},
      {"up and out", [&](const fs::path&) { return up / outside.Path().filename() / "fremd.txt"; },
       true},
      {"the folder outside", [&](const fs::path&) { return outside.Path(); }, true},
      {"a loop", [](const fs::path&) { return fs::path("SCHLEIFE"); }, true},
      {"a file inside", [](const fs::path&) { return fs::path("KONTO.DAT"); }, false},
      {"a name inside not made yet", [](const fs::path&) { return fs::path("NEU.DAT"); }, false},
      {"a sub-folder inside", [](const fs::path&) { return fs::path("KTO_TAN"); }, false},
      {"up and back in", [&](const fs::path& name) { return up / name / "KONTO.DAT"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDataDir dir;
    dir.WriteFile("KONTO.DAT", "konten");
    fs::create_directory(dir.File("KTO_TAN"));
    const fs::path target = c.target(dir.Path().filename());
    fs::create_symlink(target, dir.File("SCHLEIFE"));
    const std::optional<OutsideLink> found = FindOutsideLink(dir.Path());
    EXPECT_EQ(found.has_value(), c.out);
    if (found) {
      EXPECT_EQ(found->name, "SCHLEIFE");
    }
  }
}

TEST(OutsideLinkTest, TheMessageNamesTheMemberAndTheTargetInGerman) {
  testsupport::TempDataDir dir;
  fs::create_symlink("/etc/passwd", dir.File("KASSIOPA.LCK"));
  const std::optional<OutsideLink> found = FindOutsideLink(dir.Path());
  ASSERT_TRUE(found);
  EXPECT_EQ(OutsideLinkText(*found),
            "Im Datenverzeichnis ist \"KASSIOPA.LCK\" ein Verweis auf \"/etc/passwd\" außerhalb "
            "des Verzeichnisses. Die Daten werden nicht geöffnet, damit keine Datei außerhalb "
            "überschrieben wird; es wurde nichts geändert. Ersetzen Sie den Verweis durch die "
            "Datei selbst oder entfernen Sie ihn.");
  EXPECT_FALSE(FindOutsideLink(dir.File("fehlt")));
}

}  // namespace
}  // namespace base
