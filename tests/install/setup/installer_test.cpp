#include "install/setup/installer.h"

#include "install/setup/expand_copy.h"

#include <gtest/gtest.h>

#include <random>

#include "install/setup/media_builder.h"
#include "install/setup/menu_group.h"
#include "install/setup/run_tool.h"
#include "install/setup/setup_texts.h"
#include "platform/share_hook.h"
#include "safety/user_file.h"
#include "setup_fixture.h"
#include "support/scripted_responder.h"

namespace {

namespace fs = std::filesystem;

using setuptest::ReadBytes;
using setuptest::Tree;
using setuptest::WriteBytes;
using Files = std::map<std::string, std::string>;

const fs::path kDelivered = fs::path(KASSIOPA_BINARY_DIR) / "delivered-data";
constexpr const char* kTitle = "RALO - Kassiopa";

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// The files of a small installation; `version` changes the program files and the
// delivered data, as a newer release would.
struct Release {
  Files program;  // copied always
  Files data;     // "%": the user's data
};

Release MakeRelease(unsigned version) {
  Release release;
  release.program["kassiopa"] =
      "\x7f"
      "ELF" +
      Noise(9000, version);
  release.program["KSGKDATA.DLL"] = Noise(9000, 100 + version);
  release.program["kassiopa.svg"] = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>\n";
  release.program["DXJTERM.FON"] = Noise(9000, 200 + version);
  for (int line = 0; line < 40; ++line) {
    release.program["LIESMICH.TXT"] += "Lies mich, Ausgabe " + std::to_string(version) + "\n";
  }
  release.program["KS_NEU.TXT"] = "Neu in Ausgabe " + std::to_string(version) + "\n";
  release.data["KASSIOPA.GRP"] = ReadBytes(kDelivered / "KASSIOPA.GRP");
  release.data["BUCH.DB"] = Noise(9000, 300 + version);
  release.data["KONTO.DAT"] = "Konten " + std::to_string(version);
  release.data["KTO_TAN/kontotan.001"] = "TAN-Liste " + std::to_string(version);
  return release;
}

class InstallerTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (setup::RunTool({"mscompress", "-V"}) < 0) GTEST_SKIP() << "mscompress is not installed";
  }

  // Writes the release's media (three disks of 20000 bytes) into media/. The noise
  // does not compress and goes on the disks as it is; the user file and the notes are
  // SZDD.
  fs::path BuildMedia(const Release& release) {
    const fs::path sources = m_box.Root() / "sources";
    fs::remove_all(sources);
    std::vector<setup::MediaFile> files;
    auto add = [&](const std::string& path, const std::string& bytes, bool data) {
      WriteBytes(sources / path, bytes);
      setup::MediaFile file;
      file.source = sources / path;
      file.name = fs::path(path).filename().string();
      file.dataFile = data;
      const fs::path folder = fs::path(path).parent_path();
      file.subFolder = folder.empty() ? "" : folder.string() + "\\";
      files.push_back(file);
    };
    // The order of the script, which decides the disks.
    add("kassiopa", release.program.at("kassiopa"), false);
    add("KSGKDATA.DLL", release.program.at("KSGKDATA.DLL"), false);
    add("KASSIOPA.GRP", release.data.at("KASSIOPA.GRP"), true);
    add("BUCH.DB", release.data.at("BUCH.DB"), true);
    add("KONTO.DAT", release.data.at("KONTO.DAT"), true);
    add("kassiopa.svg", release.program.at("kassiopa.svg"), false);
    add("DXJTERM.FON", release.program.at("DXJTERM.FON"), false);
    add("LIESMICH.TXT", release.program.at("LIESMICH.TXT"), false);
    add("KS_NEU.TXT", release.program.at("KS_NEU.TXT"), false);
    add("KTO_TAN/kontotan.001", release.data.at("KTO_TAN/kontotan.001"), true);
    setup::MediaLayout layout;
    layout.target = (m_box.Root() / "default").string();
    layout.mainProgram = "kassiopa";
    layout.title = kTitle;
    layout.capacity = 20000;
    const setup::MediaResult result = setup::BuildMedia(layout, files, m_box.Root() / "media");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.disks, 3);
    return m_box.Root() / "media";
  }

  setup::InstallResult Install(const fs::path& media,
                               const std::string& owner = "Erika Mustermann") {
    EXPECT_TRUE(m_installer.Start(media / "disk1"));
    setup::InstallRequest request;
    request.source = media / "disk1";
    request.target = Target();
    request.ownerName = owner;
    request.ownerAddress = "Heidestraße 17, 51147 Köln";
    return m_installer.Install(request);
  }

  void ExpectDiskPrompts() {
    m_responder.ExpectBox(kTitle, "Diskette 2 einlegen!").ExpectBox(kTitle, "Diskette 3 einlegen!");
  }

  fs::path Target() const { return m_box.Root() / "Kassiopa Ziel"; }

  // The target's files apart from the user file, which the owner changed.
  Files TargetWithoutUserFile() const {
    Files files = Tree(Target());
    files.erase("KASSIOPA.GRP");
    return files;
  }

  static Files Expected(const Files& program, const Files& data) {
    Files files = program;
    files.insert(data.begin(), data.end());
    files.erase("KASSIOPA.GRP");
    return files;
  }

  safety::UserRecord UserFile() const {
    safety::UserRecord record;
    EXPECT_EQ(safety::LoadUserFile(Target().string(), record), base::StreamStatus::kOk);
    return record;
  }

  setuptest::Sandbox m_box;
  testsupport::ScriptedResponder m_responder;
  setup::Installer m_installer;
};

TEST_F(InstallerTest, InstallsFromThreeDisksIntoAnEmptyTargetFileByFile) {
  const Release release = MakeRelease(1);
  const fs::path media = BuildMedia(release);
  for (const char* disk : {"disk1", "disk2", "disk3"}) {
    EXPECT_FALSE(fs::is_empty(media / disk)) << disk;
  }
  ExpectDiskPrompts();
  ASSERT_EQ(Install(media), setup::InstallResult::kInstalled);

  EXPECT_EQ(TargetWithoutUserFile(), Expected(release.program, release.data));
  EXPECT_EQ(UserFile().OwnerName, "Erika Mustermann");
  EXPECT_EQ(UserFile().OwnerAddress, "Heidestraße 17, 51147 Köln");
  EXPECT_TRUE((fs::status(Target() / "kassiopa").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  EXPECT_EQ(ReadBytes(m_box.DataHome() / "fonts" / "DXJTERM.FON"),
            release.program.at("DXJTERM.FON"));

  platform::Profile winIni;
  ASSERT_TRUE(winIni.Load(m_box.WinIni()));
  EXPECT_EQ(winIni.GetString("Paradox Engine", "MaxTables"), "32");
  EXPECT_EQ(winIni.GetString("fonts", "Terminal DxJ - Fonts"), "DXJTERM.FON");
  EXPECT_EQ(winIni.GetString("Drives", "C"), m_box.DriveC().string());  // kept
  EXPECT_EQ(ReadBytes(m_box.ConfigHome() / "kassiopa" / "DAT.LST"),
            ReadBytes(media / "disk1" / "DAT.LST"));

  EXPECT_EQ(m_installer.MenuCommands().front(), "[DeleteGroup(RALO - Kassiopa)]");
  const setup::MenuGroup group(setup::MenuFolders::FromEnvironment());
  const std::vector<fs::path> entries = group.Entries(kTitle);
  ASSERT_EQ(entries.size(), 3u);
  const std::string main = ReadBytes(entries[2]);
  SCOPED_TRACE(main);
  EXPECT_NE(main.find("Exec=\"" + (Target() / "kassiopa").string() + "\"\n"), std::string::npos)
      << main;
  EXPECT_NE(main.find("Icon=" + (Target() / "kassiopa.svg").string() + "\n"), std::string::npos);
  if (setup::RunTool({"desktop-file-validate", "--help"}) == 0) {
    for (const fs::path& entry : entries) {
      EXPECT_EQ(setup::RunTool({"desktop-file-validate", entry.string()}, false), 0) << entry;
    }
  }
  EXPECT_FALSE(fs::exists(Target() / ".kassiopa-setup.$$$"));
}

TEST_F(InstallerTest, OverAnInstallationKeptDataStayByteForByteAndProgramFilesAreReplaced) {
  ExpectDiskPrompts();
  ASSERT_EQ(Install(BuildMedia(MakeRelease(1))), setup::InstallResult::kInstalled);
  // The user works: his data change.
  Files mine = MakeRelease(1).data;
  mine["BUCH.DB"] = Noise(12000, 999);
  mine["KONTO.DAT"] = "meine Konten";
  mine["KTO_TAN/kontotan.001"] = "meine TANs";
  for (const char* name : {"BUCH.DB", "KONTO.DAT", "KTO_TAN/kontotan.001"}) {
    WriteBytes(Target() / name, mine[name]);
  }

  const Release newer = MakeRelease(2);
  const fs::path media = BuildMedia(newer);
  m_responder.ExpectBox(kTitle, std::string(setup::kKeepDataQuestion), platform::IDYES);
  ExpectDiskPrompts();
  const std::size_t shownBefore = m_responder.Shown().size();
  ASSERT_EQ(Install(media, "Erika Neu"), setup::InstallResult::kInstalled);
  EXPECT_TRUE(m_installer.ExistingInstallation());
  EXPECT_EQ(m_responder.Shown()[shownBefore].buttons, platform::BoxButtons::YesNoCancel);
  EXPECT_EQ(TargetWithoutUserFile(), Expected(newer.program, mine));
  EXPECT_EQ(UserFile().OwnerName, "Erika Neu");
  // An installation there: the group is replaced without asking.
  EXPECT_EQ(m_installer.MenuCommands().front(), "[DeleteGroup(RALO - Kassiopa)]");
}

TEST_F(InstallerTest, NotKeepingTheDataReplacesThemAndCancelChangesNothing) {
  ExpectDiskPrompts();
  ASSERT_EQ(Install(BuildMedia(MakeRelease(1))), setup::InstallResult::kInstalled);
  WriteBytes(Target() / "BUCH.DB", "meine Buchungen");
  const Files before = Tree(Target());

  const Release newer = MakeRelease(2);
  const fs::path media = BuildMedia(newer);
  m_responder.ExpectBox(kTitle, std::string(setup::kKeepDataQuestion), platform::IDCANCEL);
  EXPECT_EQ(Install(media), setup::InstallResult::kCancelled);
  EXPECT_EQ(Tree(Target()), before);

  m_responder.ExpectBox(kTitle, std::string(setup::kKeepDataQuestion), platform::IDNO);
  ExpectDiskPrompts();
  ASSERT_EQ(Install(media), setup::InstallResult::kInstalled);
  EXPECT_EQ(TargetWithoutUserFile(), Expected(newer.program, newer.data));
}

TEST_F(InstallerTest, AMissingDiskOrDamagedFileStopsTheCopyWithTheTargetAsItWas) {
  ExpectDiskPrompts();
  ASSERT_EQ(Install(BuildMedia(MakeRelease(1))), setup::InstallResult::kInstalled);
  const Files before = Tree(Target());
  const Files menuBefore = Tree(m_box.DataHome());

  struct Case {
    const char* what;
    int prompts;  // disk prompts before the failure
    std::function<void(const fs::path&)> spoil;
  };
  const Case cases[] = {
      {"disk 3 missing", 2, [](const fs::path& media) { fs::remove_all(media / "disk3"); }},
      {"a file of disk 3 missing", 2,
       [](const fs::path& media) { fs::remove(media / "disk3" / "KS_NEU.TXT"); }},
      {"compressed data cut short", 1,
       [](const fs::path& media) {
         ASSERT_TRUE(setup::IsSzddFile(media / "disk2" / "KASSIOPA.GRP"));
         const std::string packed = ReadBytes(media / "disk2" / "KASSIOPA.GRP");
         WriteBytes(media / "disk2" / "KASSIOPA.GRP", packed.substr(0, packed.size() / 2));
       }},
      {"compressed header damaged", 2,
       [](const fs::path& media) {
         ASSERT_TRUE(setup::IsSzddFile(media / "disk3" / "LIESMICH.TXT"));
         WriteBytes(media / "disk3" / "LIESMICH.TXT", "SZDD\x88\xf0\x27\x33");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path media = BuildMedia(MakeRelease(2));
    c.spoil(media);
    m_responder.ExpectBox(kTitle, std::string(setup::kKeepDataQuestion), platform::IDNO);
    for (int disk = 2; disk <= 1 + c.prompts; ++disk) {
      m_responder.ExpectBox(kTitle, setup::InsertDiskText(disk));
    }
    m_responder.ExpectBox(kTitle, std::string(setup::kFileNotFound));
    EXPECT_EQ(Install(media), setup::InstallResult::kCopyFailed);
    EXPECT_EQ(Tree(Target()), before);
    EXPECT_EQ(Tree(m_box.DataHome()), menuBefore);
    EXPECT_FALSE(m_installer.Busy());
  }
}

TEST_F(InstallerTest, AnUnwritableTargetIsToldAndNothingIsWritten) {
  const fs::path media = BuildMedia(MakeRelease(1));
  WriteBytes(m_box.Root() / "blocker", "kein Ordner");
  ASSERT_TRUE(m_installer.Start(media / "disk1"));
  m_responder.ExpectBox(kTitle, std::string(setup::kFileNotWritten));
  setup::InstallRequest request;
  request.source = media / "disk1";
  request.target = m_box.Root() / "blocker" / "Kassiopa";
  EXPECT_EQ(m_installer.Install(request), setup::InstallResult::kCopyFailed);
  EXPECT_EQ(ReadBytes(m_box.Root() / "blocker"), "kein Ordner");
  EXPECT_FALSE(fs::exists(m_box.DataHome()));
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(InstallerTest, ABrokenScriptIsRefusedBeforeAnythingIsCopied) {
  const fs::path media = BuildMedia(MakeRelease(1));
  const std::string script = ReadBytes(media / "disk1" / "DAT.LST");
  struct Case {
    const char* what;
    std::string script;
    const char* message;
  };
  const Case cases[] = {
      {"unknown key", script + "\n[Disk 4]\nsetup=rm\n", "Unbekannter Eintrag setup in [Disk 4]"},
      {"a section twice", script + "\n[Disk 1]\nsetup=rm\n", "[Disk 1] steht zweimal"},
      {"climbing name", Replaced(script, "file 1=kassiopa\n", "file 1=../../.bashrc\n"),
       "Dateiname \"../../.bashrc\""},
      {"climbing path", Replaced(script, "PathName 1=.\\\n", "PathName 1=..\\..\\\n"),
       "Pfad \"..\\..\\\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(media / "disk1" / "DAT.LST", c.script);
    ASSERT_TRUE(m_installer.Start(media / "disk1"));
    m_responder.Answer(platform::IDOK);
    setup::InstallRequest request;
    request.source = media / "disk1";
    request.target = Target();
    EXPECT_EQ(m_installer.Install(request), setup::InstallResult::kCopyFailed);
    EXPECT_NE(m_responder.Shown().back().text.find(c.message), std::string::npos)
        << m_responder.Shown().back().text;
    EXPECT_FALSE(fs::exists(Target()));
  }
  // A missing disk into a new folder: the folder is not left behind.
  WriteBytes(media / "disk1" / "DAT.LST", script);
  fs::remove_all(media / "disk2");
  ASSERT_TRUE(m_installer.Start(media / "disk1"));
  m_responder.ExpectBox(kTitle, "Diskette 2 einlegen!")
      .ExpectBox(kTitle, std::string(setup::kFileNotFound));
  setup::InstallRequest request;
  request.source = media / "disk1";
  request.target = Target();
  EXPECT_EQ(m_installer.Install(request), setup::InstallResult::kCopyFailed);
  EXPECT_FALSE(fs::exists(Target()));

  fs::remove(media / "disk1" / "DAT.LST");
  EXPECT_FALSE(m_installer.Start(media / "disk1"));
  EXPECT_TRUE(m_installer.InitialTarget().empty());
}

TEST_F(InstallerTest, AGroupOfAnotherInstallationIsReplacedOnlyWhenTheUserSaysSo) {
  const fs::path media = BuildMedia(MakeRelease(1));
  setup::MenuGroup group(setup::MenuFolders::FromEnvironment());
  std::string error;
  ASSERT_TRUE(group.Execute("[CreateGroup(RALO - Kassiopa)]", error));
  ASSERT_TRUE(group.Execute("[AddItem(/alt/kassiopa,Alte Installation,/alt/kassiopa,0)]", error));

  m_responder.Answer(platform::IDOK).Answer(platform::IDOK);
  m_responder.ExpectBox(kTitle, std::string(setup::kReplaceGroupQuestion), platform::IDNO);
  ASSERT_EQ(Install(media), setup::InstallResult::kInstalled);
  EXPECT_EQ(m_installer.MenuCommands().front(), "[CreateGroup(RALO - Kassiopa)]");
  EXPECT_EQ(group.Entries(kTitle).size(), 4u);  // the old item stays beside the new ones
}

class ShareMissing : public platform::ShareHook {
public:
  bool IsShareLoaded() override { return false; }
};

TEST_F(InstallerTest, WithoutShareTheInstallerEndsAfterTheFilesWithoutAMenuGroup) {
  ShareMissing missing;
  platform::ScopedShareHook hook(&missing);
  const Release release = MakeRelease(1);
  ExpectDiskPrompts();
  m_responder.ExpectBox(kTitle, std::string(setup::kShareMissing));
  EXPECT_EQ(Install(BuildMedia(release)), setup::InstallResult::kShareFailed);
  EXPECT_EQ(TargetWithoutUserFile(), Expected(release.program, release.data));
  EXPECT_EQ(UserFile().OwnerName, "Erika Mustermann");
  EXPECT_FALSE(fs::exists(m_box.DataHome() / "applications"));
  EXPECT_FALSE(fs::exists(m_box.DriveC() / "AUTOEXEC.BAT"));
}

// The media the build made, installed into an empty folder: the delivered data set
// arrives byte for byte beside the program.
TEST(BuildMediaInstallTest, TheBuildsMediaInstallTheDeliveredDataSet) {
  const fs::path media = fs::path(KASSIOPA_BINARY_DIR) / "install-media";
  if (!fs::exists(media / "disk1" / "DAT.LST")) GTEST_SKIP() << "no installation media built";
  setuptest::Sandbox box;
  testsupport::ScriptedResponder responder;
  for (int disk = 2; fs::exists(media / ("disk" + std::to_string(disk))); ++disk) {
    responder.ExpectBox(kTitle, setup::InsertDiskText(disk));
  }
  setup::Installer installer;
  ASSERT_TRUE(installer.Start(media / "disk1"));
  setup::InstallRequest request;
  request.source = media / "disk1";
  request.target = box.Root() / "kassiopa";
  request.ownerName = "Max";
  ASSERT_EQ(installer.Install(request), setup::InstallResult::kInstalled);
  Files delivered = Tree(kDelivered);
  Files installed = Tree(request.target);
  delivered.erase("KASSIOPA.GRP");
  for (const auto& [name, bytes] : delivered) {
    EXPECT_TRUE(installed.count(name) == 1 && installed.at(name) == bytes) << name;
  }
  EXPECT_TRUE((fs::status(request.target / "kassiopa").permissions() & fs::perms::owner_exec) !=
              fs::perms::none);
  EXPECT_TRUE(fs::exists(request.target / "kassiopa.svg"));
}

}  // namespace
