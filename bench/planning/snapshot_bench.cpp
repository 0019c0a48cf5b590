// Snapshots and the reorganisation on data sets made by the data generator (10 accounts,
// 20 years, 10 % split bookings, 5 % transfers), at 100,000 and 1,000,000 records of BUCH,
// so that the growth with the size shows: taking slot 1, restoring it, and the walk of
// the reorganisation over balances that are right (reads only) and over balances that
// are wrong from each account's first booking on (every booking rewritten).

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "ledger/pending_bench_data.h"
#include "planning/reorganisation.h"
#include "planning/snapshot.h"
#include "store/db_cursor.h"
#include "tools/data_set_generator.h"

namespace {

// The folders made in this run, removed at its end (a million bookings take 130 MB).
struct MadeFolders {
  ~MadeFolders() {
    std::error_code ec;
    for (const auto& [size, folder] : folders) std::filesystem::remove_all(folder, ec);
  }
  std::map<std::int64_t, std::filesystem::path> folders;
};

// The generated folder of `bookings` records, made once per run of the benchmarks.
std::filesystem::path Generated(std::int64_t bookings) {
  static MadeFolders madeFolders;
  std::map<std::int64_t, std::filesystem::path>& made = madeFolders.folders;
  auto found = made.find(bookings);
  if (found != made.end()) return found->second;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("kassiopa-bench-planning-" + std::to_string(bookings) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  tools::DataSetShape shape;
  shape.bookings = bookings;
  std::string error;
  if (!tools::GenerateDataSet(folder, shape, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  made[bookings] = folder;
  return folder;
}

std::unique_ptr<pendingbench::DataSet> Open(const std::filesystem::path& folder) {
  store::RegisterAgendaTypes(base::StreamRegistry());
  store::RegisterAccountTypes(base::StreamRegistry());
  calculators::RegisterExemptionOrderTypes(base::StreamRegistry());
  auto set = std::make_unique<pendingbench::DataSet>(folder, true);
  set->keep = true;
  set->agenda.LoadTransColl();
  set->accounts.LoadAccounts();
  return set;
}

double MiB(const std::filesystem::path& file) {
  return static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}

void BM_TakeSnapshot(benchmark::State& state) {
  const std::filesystem::path folder = Generated(state.range(0));
  auto set = Open(folder);
  planning::TSnapshots snapshots(*set->db, set->accounts, set->agenda);
  for (auto _ : state) {
    if (!snapshots.TakeSnapshot(1)) state.SkipWithError("take failed");
  }
  state.counters["BUCH_MiB"] = MiB(folder / "BUCH.DB");
  snapshots.DeleteSnapshot(1);
}
BENCHMARK(BM_TakeSnapshot)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreSnapshot(benchmark::State& state) {
  const std::filesystem::path folder = Generated(state.range(0));
  auto set = Open(folder);
  planning::TSnapshots snapshots(*set->db, set->accounts, set->agenda);
  for (auto _ : state) {
    state.PauseTiming();
    if (!snapshots.TakeSnapshot(1)) state.SkipWithError("take failed");
    state.ResumeTiming();
    if (!snapshots.RestoreSnapshot(1)) state.SkipWithError("restore failed");
  }
  state.counters["BUCH_MiB"] = MiB(folder / "BUCH.DB");
}
BENCHMARK(BM_RestoreSnapshot)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Puts the first booking of every account 0,01 off, so every balance after it is wrong.
void Spoil(pendingbench::DataSet& set) {
  store::TDbCursor cursor;
  cursor.Open(set.db->Session(), "BUCH");
  std::map<std::int32_t, bool> seen;
  store::TBuchRecord b;
  set.db->Session().BeginTransaction();
  while (cursor.Next() == store::kDbOk && cursor.Read(b) == store::kDbOk) {
    if (!store::CountsForBalance(b) || seen[b.KONTO]) continue;
    seen[b.KONTO] = true;
    b.SOLLHABEN += 0.01;
    b.BETRAG += 0.01;
    cursor.Update(b);
  }
  set.db->Session().CommitTransaction();
  cursor.Close();
}

void BM_Reorganise(benchmark::State& state) {
  const std::filesystem::path folder = Generated(state.range(0));
  auto set = Open(folder);
  const bool spoiled = state.range(1) != 0;
  planning::ReorganisationResult result;
  for (auto _ : state) {
    state.PauseTiming();
    if (spoiled) {
      Spoil(*set);
    }
    state.ResumeTiming();
    result = planning::Reorganise(*set->db);
    if (!result.stored) state.SkipWithError("reorganisation not stored");
  }
  state.counters["bookings"] = result.bookings;
  state.counters["rewritten"] = result.rewritten;
}
BENCHMARK(BM_Reorganise)
    ->Args({100000, 0})
    ->Args({1000000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
