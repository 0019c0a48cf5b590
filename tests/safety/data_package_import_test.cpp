#include "safety/data_package_import.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "safety/backup_fixture.h"

namespace safetytest {
namespace {

namespace fs = std::filesystem;

class RecordingStarter : public platform::ProgramStarter {
public:
  platform::ProgramId Start(const platform::StartRequest& request) override {
    requests.push_back(request);
    return 42;
  }
  bool IsRunning(platform::ProgramId) const override { return false; }
  std::vector<platform::StartRequest> requests;
};

class PackageImportTest : public BackupTest {
protected:
  void WriteScript() {
    dir.WriteFile("import.bat", "#!/bin/sh\nexit 0\n");
    ::chmod(dir.File("import.bat").c_str(), 0755);
  }
};

TEST_F(PackageImportTest, SourcesAreOfferedOnlyWhereTheyExist) {
  MapDrive('A', Medium("a"), "");
  EXPECT_TRUE(safety::PackageSourceAvailable(safety::PackageSource::kDriveA));
  EXPECT_FALSE(safety::PackageSourceAvailable(safety::PackageSource::kDriveB));
  EXPECT_FALSE(safety::PackageSourceAvailable(safety::PackageSource::kTelesoftware));
  fs::create_directories(dir.Path() / "tsw");
  EXPECT_TRUE(safety::PackageSourceAvailable(safety::PackageSource::kTelesoftware));
  EXPECT_FALSE(safety::PackageSourceAvailable(safety::PackageSource::kNone));
}

TEST_F(PackageImportTest, TheListHoldsThePackagesOnlyAndTheScriptGetsTwoArguments) {
  fs::create_directories(dir.Path() / "tsw");
  dir.WriteFile("tsw/KS1.EXE", "p");
  dir.WriteFile("tsw/ks2.exe", "p");
  dir.WriteFile("tsw/ks; rm -rf x.exe", "p");  // a plain name: passed as one argument
  dir.WriteFile("tsw/anderes.exe", "p");
  fs::create_directories(dir.Path() / "tsw" / "ks3.exe");
  fs::create_symlink("/etc/hostname", dir.Path() / "tsw" / "ks4.exe");
  const auto list = safety::ReadPackageList(safety::PackageSource::kTelesoftware);
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(*list, (std::vector<std::string>{"KS1.EXE", "ks2.exe", "ks; rm -rf x.exe"}));

  WriteScript();
  RecordingStarter starter;
  platform::ProgramStarter* previous = platform::SetProgramStarter(&starter);
  EXPECT_EQ(safety::StartPackageImport(safety::PackageSource::kTelesoftware, "ks; rm -rf x.exe"),
            42);
  platform::SetProgramStarter(previous);
  ASSERT_EQ(starter.requests.size(), 1u);
  EXPECT_EQ(starter.requests[0].program, dir.Path() / "import.bat");
  EXPECT_EQ(starter.requests[0].arguments,
            (std::vector<std::string>{"ks; rm -rf x.exe", (dir.Path() / "tsw").string() + "/"}));
  EXPECT_FALSE(safety::PackageImportRequest(safety::PackageSource::kTelesoftware, "../ks1.exe"));
  EXPECT_FALSE(safety::PackageImportRequest(safety::PackageSource::kTelesoftware, "x.exe"));
}

TEST_F(PackageImportTest, MissingSourcesAndPackagesAreTold) {
  MapDrive('A', MediaRoot() / "nicht-da", "");
  MapDrive('B', Medium("b"), "");
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kAttentionCaption, safety::kNoDisketteText)
      .ExpectBox(safety::kAttentionCaption, safety::kNoPackagesText)
      .ExpectBox(safety::kAttentionCaption, safety::kSourceFolderMissingText);
  EXPECT_FALSE(safety::ReadPackageList(safety::PackageSource::kDriveA));
  EXPECT_FALSE(safety::ReadPackageList(safety::PackageSource::kDriveB));
  EXPECT_FALSE(safety::ReadPackageList(safety::PackageSource::kTelesoftware));
  EXPECT_EQ(beeps.Count(), 2);
}

TEST_F(PackageImportTest, AScriptThatIsALinkOrNotExecutableIsNotStarted) {
  fs::create_directories(dir.Path() / "tsw");
  dir.WriteFile("tsw/ks1.exe", "p");
  dir.WriteFile("import.bat", "#!/bin/sh\n");  // not executable
  EXPECT_FALSE(safety::PackageImportRequest(safety::PackageSource::kTelesoftware, "ks1.exe"));
  fs::remove(dir.File("import.bat"));
  const fs::path elsewhere = MediaRoot() / "fremd.sh";
  std::ofstream(elsewhere) << "#!/bin/sh\n";
  ::chmod(elsewhere.c_str(), 0755);
  fs::create_symlink(elsewhere, dir.File("import.bat"));
  EXPECT_FALSE(safety::PackageImportRequest(safety::PackageSource::kTelesoftware, "ks1.exe"));
  testsupport::ScriptedResponder boxes;
  boxes.ExpectBox(safety::kAttentionCaption, safety::kImportScriptMissingText);
  EXPECT_EQ(safety::StartPackageImport(safety::PackageSource::kTelesoftware, "ks1.exe"), 0);
}

}  // namespace
}  // namespace safetytest
