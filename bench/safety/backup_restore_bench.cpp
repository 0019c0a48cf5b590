// Backup and restore of a generated data set over media of 1.44 MB, 100 MB and
// unlimited size, as MB/s of the files written (backup) or staged and put in place
// (restore, including its check of the staged set and the start of the restored set with
// the program's database start).
//
// A file lies whole on one medium, so a medium must hold the largest file: 1.44 MB media
// take a data set of 11,000 bookings (BUCH.DB about 1.4 MB, the set on two media), 100 MB media one
// of 500,000 (BUCH.DB about 65 MB; at 1,000,000 bookings it is about 130 MB and fits no 100 MB
// medium), unlimited media 1,000,000. The data sets are generated once and kept in the temporary
// folder (kassiopa-bench-backup-<bookings>).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "platform/profile.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "safety/backup_file_sets.h"
#include "safety/backup_login.h"
#include "safety/backup_media.h"
#include "safety/backup_run.h"
#include "safety/credential_settings.h"
#include "safety/restore_run.h"
#include "safety/restore_switch.h"
#include "safety/safety_types.h"
#include "safety/stored_credential.h"
#include "safety/user_file.h"
#include "store/account_collection.h"
#include "store/trans_coll.h"
#include "support/bench_data_set.h"
#include "tools/data_set_generator.h"

namespace {

namespace fs = std::filesystem;

class QuietResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest&) override { return platform::IDOK; }
  int RunDialog(platform::DialogRequest&) override { return platform::IDCANCEL; }
};

class Questions : public safety::TMediaQuestions {
public:
  bool NoMedia(safety::MediaMode, const std::string&) override { return false; }
  bool NextMedia(safety::MediaMode, const std::string&) override { return true; }
  bool Cancelled() override { return false; }
};

fs::path Temp(const std::string& name) {
  return fs::temp_directory_path() / name;
}

fs::path Cached(std::int64_t bookings) {
  const fs::path folder = Temp("kassiopa-bench-backup-" + std::to_string(bookings));
  if (fs::exists(folder / "BUCH.DB")) return folder;
  tools::DataSetShape shape;
  shape.bookings = bookings;
  std::string error;
  if (!tools::GenerateDataSet(folder, shape, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  // An unprotected user file: the restore's login needs no password.
  safety::UserRecord user;
  base::SetDataDirectory(folder);
  safety::LoadUserFile("", user);
  const safety::CredentialSettings& c = safety::Credentials();
  user.LoginName = *safety::MakeLoginStoredForm(c.noProtectionName);
  user.LoginPassword = *safety::MakeLoginStoredForm(c.noProtectionPassword);
  safety::SaveUserFile(user);
  base::SetDataDirectory({});
  return folder;
}

std::uint64_t Bytes(const fs::path& folder) {
  std::uint64_t total = 0;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (e.is_regular_file()) total += e.file_size();
  }
  return total;
}

// Media folders m0 ... m<count-1>, each mapped to a drive with `capacityKB` (0: none).
std::vector<fs::path> Media(const fs::path& root, int count, std::int64_t capacityKB) {
  fs::remove_all(root);
  std::ofstream ini(root.string() + ".ini", std::ios::trunc);
  ini << "[Drives]\n";
  std::vector<fs::path> folders;
  for (int i = 0; i < count; ++i) {
    folders.push_back(root / ("m" + std::to_string(i)));
    fs::create_directories(folders.back());
    const char letter = static_cast<char>('A' + i);
    ini << letter << "=" << folders.back().string() << "\n";
    if (capacityKB > 0) ini << letter << ".Capacity=" << capacityKB << "K\n";
  }
  return folders;
}

int MediaNeeded(const fs::path& data, std::int64_t capacityKB) {
  if (capacityKB == 0) return 1;
  const std::uint64_t bytes = Bytes(data);
  return static_cast<int>(bytes / (static_cast<std::uint64_t>(capacityKB) * 1024) * 2 + 4);
}

void RegisterTypes() {
  base::TStreamRegistry& registry = base::StreamRegistry();
  safety::RegisterSafetyTypes(registry);
  store::RegisterAccountTypes(registry);
  store::RegisterAgendaTypes(registry);
}

void BM_Backup(benchmark::State& state) {
  const std::int64_t bookings = state.range(0);
  const std::int64_t capacityKB = state.range(1);
  RegisterTypes();
  const fs::path data = Cached(bookings);
  const fs::path root = Temp("kassiopa-bench-backup-media");
  platform::ScopedProfilePath profile(root.string() + ".ini");
  QuietResponder quiet;
  platform::ScopedResponder responder(&quiet);
  base::SetDataDirectory(data);
  const int count = std::min(26, MediaNeeded(data, capacityKB));
  std::uint64_t written = 0;
  std::size_t used = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<fs::path> folders = Media(root, count, capacityKB);
    state.ResumeTiming();
    safety::TFolderListMedia media(folders);
    Questions questions;
    safety::TBackupRun run(safety::BuildBackupList(), media, questions);
    if (!run.Run()) {
      state.SkipWithError("the backup failed");
      break;
    }
    used = run.Placements().empty() ? 0 : run.Placements().back().medium + 1;
    written += Bytes(root);
  }
  base::SetDataDirectory({});
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(written) / 1e6, benchmark::Counter::kIsRate);
  state.counters["media"] = static_cast<double>(used);
  state.counters["MB"] = static_cast<double>(Bytes(data)) / 1e6;
}

void BM_Restore(benchmark::State& state) {
  const std::int64_t bookings = state.range(0);
  const std::int64_t capacityKB = state.range(1);
  RegisterTypes();
  const fs::path data = Cached(bookings);
  const fs::path root = Temp("kassiopa-bench-restore-media");
  const fs::path work = Temp("kassiopa-bench-restore-data");
  platform::ScopedProfilePath profile(root.string() + ".ini");
  QuietResponder quiet;
  platform::ScopedResponder responder(&quiet);
  const std::vector<fs::path> folders =
      Media(root, std::min(26, MediaNeeded(data, capacityKB)), capacityKB);
  base::SetDataDirectory(data);
  {
    safety::TFolderListMedia media(folders);
    Questions questions;
    if (!safety::TBackupRun(safety::BuildBackupList(), media, questions).Run()) {
      state.SkipWithError("the backup failed");
      return;
    }
  }
  std::uint64_t restored = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(data / "BLZ.DB", work / "BLZ.DB");
    base::SetDataDirectory(work);
    state.ResumeTiming();
    safety::TFolderListMedia media(folders);
    Questions questions;
    safety::TRestoreLoad load(media, questions);
    std::string error;
    bool ok = load.Run();
    // The login checks two Argon2id digests (about 0.1 s each, bench/safety
    // login_bench.cpp): not part of the file work measured here.
    state.PauseTiming();
    ok = ok && safety::StagedLoginMatches("", "");
    state.ResumeTiming();
    if (!ok || safety::SwitchToRestored(&error) != safety::SwitchOutcome::kRestored) {
      state.SkipWithError("the restore failed");
      break;
    }
    if (!benchsupport::StartBookingDataSet(work, false)) {
      state.SkipWithError("the restored data set does not start");
      break;
    }
    restored += Bytes(root);
  }
  base::SetDataDirectory({});
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(restored) / 1e6, benchmark::Counter::kIsRate);
}

// {bookings, capacity in KB (0: unlimited)}
BENCHMARK(BM_Backup)
    ->Args({11000, 1440})
    ->Args({500000, 102400})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Restore)
    ->Args({11000, 1440})
    ->Args({500000, 102400})
    ->Args({1000000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
