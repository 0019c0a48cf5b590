// The engine on a booking table of a million rows: open, closest-record search on a
// composite index, walking 100,000 records, goto by record number, and bulk appends and
// updates of 100,000 rows in one transaction. Memory is reported as counters (resident
// set of the process and the bytes the open tables hold).
//
// The million-row table is made once under $TMPDIR/kassiopa-bench (about 200 MB) and
// copied into a fresh folder for every run, so the runs start from the same data.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/row_store_p.h"
#include "engine/table_file_p.h"

namespace {

using engine::TEngine;

constexpr int kRows = 1000000;
constexpr int kAccounts = 20;

const std::vector<std::string> kNames = {
    "INDEX",    "KATNAME",    "EMPFNAME", "KONTO",      "DATUM",       "KATEGORIE",
    "KATRECID", "EMPFAENGER", "BETRAG",   "BETRAGTYPE", "SOLLHABEN",   "PERIODE",
    "ENDE",     "AKTION",     "BUCHTYPE", "EMPFTYPE",   "FATHERINDEX", "AUSGEFUEHRT",
    "STEUER",   "TERMIN",     "BUCHTEXT", "GEGENUEBER"};
const std::vector<std::string> kTypes = {"N", "A64", "A64", "N", "D",    "A16", "N", "N",
                                         "N", "S",   "N",   "S", "D",    "S",   "S", "S",
                                         "N", "S",   "S",   "S", "A255", "N"};

std::int32_t Day(int y, int m, int d) {
  std::int32_t n = 0;
  engine::PXDateEncode(m, d, y, &n);
  return n;
}

std::size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

void FillBooking(TEngine& e, TEngine::RecordHandle r, int index, std::mt19937& random) {
  const int account = static_cast<int>(random() % kAccounts);
  e.PXPutDoub(r, 1, index);
  e.PXPutAlpha(r, 2, "Lebensmittel");
  e.PXPutAlpha(r, 3, "Supermarkt " + std::to_string(random() % 100));
  e.PXPutDoub(r, 4, account);
  e.PXPutDate(r, 5, Day(1970, 1, 1) + static_cast<std::int32_t>(random() % 20000));
  e.PXPutAlpha(r, 6, "A" + std::to_string(random() % 200));
  e.PXPutDoub(r, 7, static_cast<double>(random() % 200));
  e.PXPutDoub(r, 8, static_cast<double>(random() % 100));
  e.PXPutDoub(r, 9, -static_cast<double>(random() % 10000) / 100.0);
  for (int f : {10, 12, 14, 15, 16, 19, 20}) e.PXPutShort(r, f, 0);
  e.PXPutDoub(r, 11, 1000.0);
  e.PXPutDate(r, 13, Day(100, 1, 1));
  e.PXPutDoub(r, 17, -2147483648.0);
  e.PXPutShort(r, 18, 1);
  e.PXPutAlpha(r, 21, "Einkauf vom Wochenende");
  e.PXPutDoub(r, 22, -2147483648.0);
}

// The folder of the cached million-row table.
std::filesystem::path CacheFolder() {
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "kassiopa-bench";
}

void MakeCachedTable() {
  const std::filesystem::path folder = CacheFolder();
  if (std::filesystem::exists(folder / "BUCH1M.DB")) return;
  std::filesystem::create_directories(folder);
  TEngine e(folder);
  e.PXWinInit("bench", engine::kShared);
  e.PXTblDelete("BUCH1M");
  e.PXTblCreate("BUCH1M", 22, kNames, kTypes);
  e.PXKeyAdd("BUCH1M", {1}, 0);
  TEngine::TableHandle h = 0;
  e.PXTblOpen("BUCH1M", &h, 0, true);
  TEngine::RecordHandle r = 0;
  e.PXRecBufOpen(h, &r);
  std::mt19937 random(1995);
  e.PXTransBegin();
  for (int i = 1; i <= kRows; ++i) {
    FillBooking(e, r, i, random);
    e.PXRecAppend(h, r);
  }
  e.PXTransCommit();
  e.PXTblClose(h);
}

// A fresh copy of the million-row table as BUCH in a folder of its own.
struct Workspace {
  Workspace() {
    MakeCachedTable();
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(CacheFolder() / "BUCH1M.DB", folder / "BUCH.DB");
    engine = std::make_unique<TEngine>(folder);
    engine->PXWinInit("bench", engine::kShared);
  }
  ~Workspace() {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<TEngine> engine;
};

Workspace& Shared() {
  static Workspace workspace;
  return workspace;
}

// The shared workspace with BUCH open on its primary index and on 4/17/5.
struct OpenTable {
  OpenTable() {
    TEngine& e = *Shared().engine;
    e.PXTblOpen("BUCH", &primary, 0, true);
    e.PXKeyMap("BUCH", {4, 17, 5}, &composite);
    e.PXKeyAdd("BUCH", {4, 17, 5}, 2);
    e.PXTblOpen("BUCH", &byAccount, composite, true);
    e.PXRecBufOpen(primary, &record);
  }
  TEngine::TableHandle primary = 0;
  TEngine::TableHandle byAccount = 0;
  TEngine::RecordHandle record = 0;
  int composite = 0;
};

OpenTable& Table() {
  static OpenTable table;
  return table;
}

void BM_OpenMillionRows(benchmark::State& state) {
  TEngine& e = *Shared().engine;
  for (auto _ : state) {
    TEngine::TableHandle h = 0;
    if (e.PXTblOpen("BUCH", &h, 0, true) != engine::kOk) state.SkipWithError("open failed");
    state.counters["rss_MB"] = static_cast<double>(ResidentBytes()) / 1e6;
    state.counters["table_MB"] = static_cast<double>(e.MemoryBytes()) / 1e6;
    e.PXTblClose(h);
  }
}
BENCHMARK(BM_OpenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// Reading the million rows of the file alone (no index, no key check), on as many
// connections as the argument allows: 1 is the cost of stepping and decoding a row.
void BM_LoadRows(benchmark::State& state) {
  Shared();
  std::unique_ptr<engine::TableFile> file;
  engine::TableSchema schema;
  std::string detail;
  if (engine::TableFile::Open(Shared().folder / "BUCH.DB", &file, &schema, &detail) !=
      engine::kOk) {
    state.SkipWithError(detail.c_str());
    return;
  }
  const engine::RowLayout layout(schema.fields);
  for (auto _ : state) {
    std::vector<engine::StoredRow> rows;
    if (file->Load(layout, &rows, &detail, static_cast<int>(state.range(0))) != engine::kOk) {
      state.SkipWithError(detail.c_str());
    }
    state.PauseTiming();
    rows.clear();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadRows)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// Range 0: the bookings of a category by date and number (7/5/1, random dates); 1: the
// balance walk (4/17/18/5: account, father booking, executed, date).
void BM_BuildCompositeIndex(benchmark::State& state) {
  const std::vector<int> fields =
      state.range(0) == 0 ? std::vector<int>{7, 5, 1} : std::vector<int>{4, 17, 18, 5};
  TEngine& e = *Shared().engine;
  TEngine::TableHandle h = 0;
  e.PXTblOpen("BUCH", &h, 0, true);
  int id = 0;
  e.PXKeyMap("BUCH", fields, &id);
  for (auto _ : state) {
    e.PXKeyAdd("BUCH", fields, 2);
    TEngine::TableHandle ix = 0;
    if (e.PXTblOpen("BUCH", &ix, id, true) != engine::kOk) state.SkipWithError("open failed");
    state.PauseTiming();
    e.PXTblClose(ix);
    e.PXKeyDrop("BUCH", id);
    state.ResumeTiming();
  }
  e.PXTblClose(h);
}
BENCHMARK(BM_BuildCompositeIndex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClosestSearchComposite(benchmark::State& state) {
  OpenTable& t = Table();
  TEngine& e = *Shared().engine;
  std::mt19937 random(7);
  for (auto _ : state) {
    e.PXPutDoub(t.record, 4, static_cast<double>(random() % kAccounts));
    e.PXPutDoub(t.record, 17, -2147483648.0);
    e.PXPutDate(t.record, 5, Day(1970, 1, 1) + static_cast<std::int32_t>(random() % 20000));
    const engine::Status s =
        e.PXSrchFld(t.byAccount, t.record, t.composite, engine::kClosestRecord);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ClosestSearchComposite)->Unit(benchmark::kMicrosecond);

void BM_GotoRecord(benchmark::State& state) {
  OpenTable& t = Table();
  TEngine& e = *Shared().engine;
  std::mt19937 random(8);
  for (auto _ : state) {
    e.PXRecGoto(t.byAccount, static_cast<std::int32_t>(random() % kRows) + 1);
    e.PXRecGet(t.byAccount, t.record);
  }
}
BENCHMARK(BM_GotoRecord)->Unit(benchmark::kMicrosecond);

void BM_Walk100k(benchmark::State& state) {
  OpenTable& t = Table();
  TEngine& e = *Shared().engine;
  for (auto _ : state) {
    e.PXRecGoto(t.byAccount, 300000);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
      e.PXRecNext(t.byAccount);
      e.PXRecGet(t.byAccount, t.record);
      double amount = 0;
      e.PXGetDoub(t.record, 9, &amount);
      sum += amount;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Walk100k)->Unit(benchmark::kMillisecond);

void BM_Append100kInOneTransaction(benchmark::State& state) {
  OpenTable& t = Table();
  TEngine& e = *Shared().engine;
  std::mt19937 random(9);
  int next = 0;
  {
    std::int32_t n = 0;
    e.PXTblNRecs(t.primary, &n);
    next = n + 1000;
  }
  for (auto _ : state) {
    e.PXTransBegin();
    for (int i = 0; i < 100000; ++i) {
      FillBooking(e, t.record, next++, random);
      if (e.PXRecAppend(t.primary, t.record) != engine::kOk) state.SkipWithError("append failed");
    }
    if (e.PXTransCommit() != engine::kOk) state.SkipWithError("commit failed");
    state.counters["rss_MB"] = static_cast<double>(ResidentBytes()) / 1e6;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Append100kInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Update100kInOneTransaction(benchmark::State& state) {
  OpenTable& t = Table();
  TEngine& e = *Shared().engine;
  std::mt19937 random(10);
  int start = 1;
  for (auto _ : state) {
    e.PXTransBegin();
    e.PXRecGoto(t.primary, start);
    for (int i = 0; i < 100000; ++i) {
      e.PXRecGet(t.primary, t.record);
      // A new amount and balance, and every tenth booking moves to another date.
      e.PXPutDoub(t.record, 9, -static_cast<double>(random() % 10000) / 100.0);
      e.PXPutDoub(t.record, 11, static_cast<double>(random() % 100000));
      if (i % 10 == 0)
        e.PXPutDate(t.record, 5, Day(1970, 1, 1) + static_cast<std::int32_t>(random() % 20000));
      if (e.PXRecUpdate(t.primary, t.record) != engine::kOk) state.SkipWithError("update failed");
      e.PXRecNext(t.primary);
    }
    if (e.PXTransCommit() != engine::kOk) state.SkipWithError("commit failed");
    start += 100000;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Update100kInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

// A page of 40 bookings of one account from a date on, every field, read by the file's
// index over 4/17/5 without the table in memory (a fresh engine on a copy of the table):
// what a view's first page costs when it is read by an index range instead of after
// loading the table (BM_OpenMillionRows).
void BM_FilePageByIndexRange(benchmark::State& state) {
  MakeCachedTable();
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                       ("kassiopa-bench-page-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(CacheFolder() / "BUCH1M.DB", folder / "BUCH.DB");
  const std::vector<int> all = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
  {
    TEngine e(folder);
    e.PXWinInit("bench", engine::kShared);
    if (e.PXKeyToFile("BUCH", {4, 17, 5}) != engine::kOk) state.SkipWithError("index failed");
  }
  const auto readPage = [&](TEngine& e, std::mt19937& random) {
    std::vector<engine::FileValue> probe(3);
    for (engine::FileValue& v : probe) v.blank = false;
    probe[0].number = static_cast<double>(random() % kAccounts);
    probe[1].number = -2147483648.0;
    probe[2].number = Day(1970, 1, 1) + static_cast<std::int32_t>(random() % 20000);
    int rows = 0;
    const engine::Status s = e.PXFileIndexRead("BUCH", {4, 17, 5}, probe, 2, all,
                                               [&](const auto&) { return ++rows < 40; });
    if (s != engine::kOk) state.SkipWithError("read failed");
    return rows;
  };
  std::mt19937 random(11);
  {
    const std::size_t before = ResidentBytes();
    const auto started = std::chrono::steady_clock::now();
    TEngine e(folder);
    e.PXWinInit("bench", engine::kShared);
    benchmark::DoNotOptimize(readPage(e, random));
    state.counters["first_page_fresh_engine_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    state.counters["rss_growth_MB"] =
        static_cast<double>(ResidentBytes() - std::min(before, ResidentBytes())) / 1e6;
  }
  TEngine e(folder);
  e.PXWinInit("bench", engine::kShared);
  for (auto _ : state) benchmark::DoNotOptimize(readPage(e, random));
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_FilePageByIndexRange)->Unit(benchmark::kMicrosecond);

}  // namespace
