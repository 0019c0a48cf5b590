// SQLite's own checks of BUCH.DB at 1,000,000 bookings (the data generator's data set of
// cli_bench, 10 accounts over 20 years): quick_check (every page and record, not the
// indexes against their table) against integrity_check (that too), the check that
// `kassiopa-cli check` runs on every table file before it reads them.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/data_set_generator.h"

namespace {

std::filesystem::path Cached(std::int64_t bookings) {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / ("kassiopa-bench-cli-" + std::to_string(bookings));
  if (std::filesystem::exists(folder / "TRANS.DAT")) return folder;
  std::filesystem::remove_all(folder, ec);
  tools::DataSetShape shape;
  shape.bookings = bookings;
  std::string error;
  if (!tools::GenerateDataSet(folder, shape, &error)) std::fprintf(stderr, "%s\n", error.c_str());
  return folder;
}

void RunPragma(benchmark::State& state, const char* pragma) {
  const std::filesystem::path file = Cached(state.range(0)) / "BUCH.DB";
  for (auto _ : state) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    ok = ok && sqlite3_prepare_v2(db, pragma, -1, &stmt, nullptr) == SQLITE_OK &&
         sqlite3_step(stmt) == SQLITE_ROW &&
         std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    if (!ok) state.SkipWithError("the check did not answer ok");
  }
  std::error_code ec;
  state.counters["file_MB"] =
      static_cast<double>(std::filesystem::file_size(file, ec)) / (1024.0 * 1024.0);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void BM_QuickCheck(benchmark::State& state) {
  RunPragma(state, "PRAGMA quick_check");
}
BENCHMARK(BM_QuickCheck)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_IntegrityCheck(benchmark::State& state) {
  RunPragma(state, "PRAGMA integrity_check");
}
BENCHMARK(BM_IntegrityCheck)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
