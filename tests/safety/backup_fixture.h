#pragma once

// The world of a backup or restore test: a data directory holding a generated data set
// (tables with bookings, KONTO.DAT, TRANS.DAT, a user file with a password, a TAN file
// and bb.dat), folders outside it that serve as media, a win.ini mapping drives to some
// of them, and media questions answered from a script.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "platform/profile.h"
#include "safety/backup_media.h"
#include "safety/safety_fixture.h"
#include "safety/safety_types.h"
#include "store/account_collection.h"
#include "store/trans_coll.h"
#include "tools/data_set_generator.h"

namespace safetytest {

// Media questions answered from queues; an unexpected question fails the test.
class ScriptedMediaQuestions : public safety::TMediaQuestions {
public:
  std::deque<bool> noMedia;
  std::deque<bool> nextMedia;
  std::vector<std::string> asked;  // "NoMedia 4 A:", "NextMedia 5 A:"
  std::vector<std::string> copied;
  std::function<void(const std::string&)> afterCopy;
  bool cancelNow = false;

  bool NoMedia(safety::MediaMode mode, const std::string& drive) override {
    asked.push_back("NoMedia " + std::to_string(static_cast<int>(mode)) + " " + drive);
    if (noMedia.empty()) {
      ADD_FAILURE() << "unexpected NoMedia";
      return false;
    }
    const bool answer = noMedia.front();
    noMedia.pop_front();
    return answer;
  }
  bool NextMedia(safety::MediaMode mode, const std::string& drive) override {
    asked.push_back("NextMedia " + std::to_string(static_cast<int>(mode)) + " " + drive);
    if (nextMedia.empty()) {
      ADD_FAILURE() << "unexpected NextMedia";
      return false;
    }
    const bool answer = nextMedia.front();
    nextMedia.pop_front();
    return answer;
  }
  bool Cancelled() override { return cancelNow; }
  void Copied(const std::string& name, const std::filesystem::path&) override {
    copied.push_back(name);
    if (afterCopy) afterCopy(name);
  }
};

// The bytes of every file of a folder (and its KTO_TAN), by name: what "the data set"
// is for a comparison of before and after.
inline std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string name = std::filesystem::relative(it->path(), folder).string();
    // The data set's own files of the engine, and the bank codes (a program file, never
    // in a backup), are not what a backup carries.
    if (name == "KASSIOPA.SET" || name == "KASSIOPA.LCK" || name == "BLZ.DB") continue;
    std::ifstream in(it->path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Makes `folder` hold exactly `files` again (besides the engine's own files).
inline void PutBack(const std::filesystem::path& folder,
                    const std::map<std::string, std::string>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "BLZ.DB") continue;
    std::filesystem::remove_all(entry.path());
  }
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path path = folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
}

class BackupTest : public SafetyTest {
protected:
  BackupTest()
      : m_media(std::filesystem::temp_directory_path() /
                ("kassiopa-media-" + dir.Path().filename().string())),
        m_profile((std::filesystem::create_directories(m_media), m_media / "win.ini")) {
    base::TStreamRegistry& registry = base::StreamRegistry();
    safety::RegisterSafetyTypes(registry);
    store::RegisterAccountTypes(registry);
    store::RegisterAgendaTypes(registry);
  }
  ~BackupTest() override {
    std::error_code error;
    std::filesystem::remove_all(m_media, error);
  }

  // A generated data set with `bookings` bookings in the data directory, the user file
  // protected by "anna" / "geheim".
  void MakeDataSet(int bookings, std::uint32_t seed = 7) {
    tools::DataSetShape shape;
    shape.accounts = 2;
    shape.years = 1;
    shape.bookings = bookings;
    shape.seed = seed;
    std::string error;
    const std::filesystem::path data = dir.Path();
    ASSERT_TRUE(tools::GenerateDataSet(data, shape, &error)) << error;
    base::SetDataDirectory(data);
    safety::UserRecord record = RecordWith("anna", "geheim");
    record.OwnerName = "anna";
    record.LeadDays = static_cast<std::int32_t>(seed);
    WriteUserFile(record);
    std::filesystem::create_directories(data / "KTO_TAN");
    dir.WriteFile("KTO_TAN/kontotan.001", "TAN-Liste " + std::to_string(seed));
    dir.WriteFile("bb.dat", "bb " + std::to_string(seed));
  }

  std::filesystem::path Medium(const std::string& name) {
    const std::filesystem::path folder = m_media / name;
    std::filesystem::create_directories(folder);
    return folder;
  }
  void MapDrive(char letter, const std::filesystem::path& folder, const std::string& capacity) {
    m_drives += std::string(1, letter) + "=" + folder.string() + "\n";
    if (!capacity.empty()) m_drives += std::string(1, letter) + ".Capacity=" + capacity + "\n";
    std::ofstream ini(m_media / "win.ini", std::ios::trunc);
    ini << "[Drives]\n" << m_drives;
  }
  std::filesystem::path MediaRoot() const { return m_media; }

private:
  std::filesystem::path m_media;
  platform::ScopedProfilePath m_profile;
  std::string m_drives;
};

}  // namespace safetytest
