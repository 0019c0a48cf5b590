// The table layer on a booking table of a million rows: acquire (open and read the
// next key), a closest-record search through a cursor on 4/17/5, walking 100,000
// bookings into a record object, goto by record number, and 100,000 new and changed
// bookings in one transaction each.
//
// The million-row table is made once under $TMPDIR/kassiopa-bench-store and copied into
// a fresh folder for every run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "base/empty_values.h"
#include "store/buch_indexes.h"
#include "store/buch_record.h"
#include "store/database.h"
#include "store/index_cursor.h"

namespace {

using namespace store;

// MakeCachedTables returns early while BUCH.DB is in the cache folder, so a new value here takes
// effect only after that folder is removed.
constexpr int kRows = 1000000;
constexpr int kAccounts = 20;

// Returns 0 when the status file cannot be read or has no VmRSS line.
std::size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The kernel reports this figure in kB. substr(6) drops the label, and stoul skips the blanks
    // and stops at the unit, so "VmRSS: 2048 kB" gives 2097152 bytes.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoul(line.substr(6)) * 1024;
  }
  return 0;
}

base::TDate RandomDate(std::mt19937& random) {
  // Days stop at 28 so that every month has them; the years run from 1970 to 2024.
  return base::TDate{static_cast<std::uint8_t>(1 + random() % 28),
                     static_cast<std::uint8_t>(1 + random() % 12),
                     static_cast<std::uint16_t>(1970 + random() % 55)};
}

void FillBooking(TBuchRecord& b, std::mt19937& random) {
  b.KATNAME = "Lebensmittel";
  b.EMPFNAME = "Supermarkt " + std::to_string(random() % 100);
  b.KONTO = static_cast<std::int32_t>(random() % kAccounts);
  b.DATUM = RandomDate(random);
  b.KATEGORIE = "A" + std::to_string(random() % 200);
  b.KATRECID = static_cast<std::int32_t>(random() % 200);
  b.EMPFAENGER = static_cast<std::int32_t>(random() % 100);
  // Amounts lie between 0 and -99.99: a draw of 1234 gives -12.34.
  b.BETRAG = -static_cast<double>(random() % 10000) / 100.0;
  b.SOLLHABEN = 1000.0;
  b.AUSGEFUEHRT = 1;
  b.BUCHTYPE = 0;
  // BM_ClosestSearchOnAccountDate puts the same value in its key, so its searches land among these
  // rows.
  b.FATHERINDEX = base::EmptyLong;
  b.GEGENUEBER = base::EmptyLong;
  b.BUCHTEXT = "Einkauf vom Wochenende";
}

std::filesystem::path CacheFolder() {
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "kassiopa-bench-store";
}

void MakeCachedTables() {
  const std::filesystem::path folder = CacheFolder();
  if (std::filesystem::exists(folder / "BUCH.DB")) return;
  std::filesystem::create_directories(folder);
  TDatabaseOptions options;
  options.directory = folder;
  options.createMissingTables = true;
  TStartupReport report;
  auto db = TDatabase::Start(options, &report);
  TDbTable& buch = db->Buch();
  buch.Acquire();
  // The fixed seed makes a rebuilt cache hold the same bookings.
  std::mt19937 random(1995);
  db->Session().BeginTransaction();
  TBuchRecord b;
  for (int i = 0; i < kRows; ++i) {
    FillBooking(b, random);
    buch.AppendWithNewKey(b);
  }
  // One transaction spans all the rows, so the fill does not pay for a commit per booking. The
  // local db closes on return, before Workspace copies the table files.
  db->Session().CommitTransaction();
  buch.Release();
}

struct Workspace {
  Workspace() {
    MakeCachedTables();
    std::error_code ec;
    // The process id keeps runs going on at the same time in separate folders.
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-store-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      // The append and update benchmarks write to these copies, so the cached table keeps its
      // kRows rows for the next run.
      std::filesystem::copy_file(CacheFolder() / name, folder / name);
    }
    TDatabaseOptions options;
    options.directory = folder;
    TStartupReport report;
    db = TDatabase::Start(options, &report);
  }
  ~Workspace() {
    // The database must close before its folder is deleted; as a member it would otherwise outlive
    // this destructor's body.
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<TDatabase> db;
};

Workspace& Shared() {
  // Built on the first call and shared by all benchmarks here, so rows appended by one are seen by
  // those that run after it.
  static Workspace workspace;
  return workspace;
}

// BUCH acquired, with a cursor on 4/17/5 as the booking store's date view uses it.
struct Acquired {
  Acquired() {
    // Calling Shared() in this constructor completes the workspace first. Statics are destroyed in
    // reverse order, so the cursor goes before the database it reads from.
    Shared().db->Buch().Acquire();
    OpenCompositeCursor(Shared().db->Session(), "BUCH", buch_index::kAccountMainByDate, byAccount,
                        &index);
  }
  TDbCursor byAccount;
  int index = 0;
};

Acquired& Buch() {
  static Acquired acquired;
  return acquired;
}

void BM_AcquireMillionBookings(benchmark::State& state) {
  TDbTable& buch = Shared().db->Buch();
  for (auto _ : state) {
    if (!buch.Acquire()) state.SkipWithError("acquire failed");
    benchmark::DoNotOptimize(buch.NextKey());
    // Read while the table is still acquired; the counter keeps the figure of the last iteration.
    state.counters["rss_MB"] = static_cast<double>(ResidentBytes()) / 1e6;
    buch.Release();
  }
}
BENCHMARK(BM_AcquireMillionBookings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClosestSearchOnAccountDate(benchmark::State& state) {
  Acquired& a = Buch();
  std::mt19937 random(7);
  TBuchRecord key;
  for (auto _ : state) {
    key.KONTO = static_cast<std::int32_t>(random() % kAccounts);
    key.FATHERINDEX = base::EmptyLong;
    key.DATUM = RandomDate(random);
    benchmark::DoNotOptimize(a.byAccount.Search(key, 2, 3));
  }
}
BENCHMARK(BM_ClosestSearchOnAccountDate)->Unit(benchmark::kMicrosecond);

void BM_GotoRecordAndRead(benchmark::State& state) {
  Acquired& a = Buch();
  std::mt19937 random(8);
  TBuchRecord b;
  for (auto _ : state) {
    // The remainder runs from 0 to 999,999, so adding 1 gives record numbers 1 to 1,000,000.
    a.byAccount.GotoRecord(static_cast<std::int32_t>(random() % kRows) + 1);
    a.byAccount.Read(b);
  }
}
BENCHMARK(BM_GotoRecordAndRead)->Unit(benchmark::kMicrosecond);

void BM_Walk100kBookings(benchmark::State& state) {
  Acquired& a = Buch();
  TBuchRecord b;
  for (auto _ : state) {
    // Going back to the same record makes each iteration sum the same stretch. 300,000 plus
    // 100,000 steps stays well inside the million rows.
    a.byAccount.GotoRecord(300000);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
      a.byAccount.Next();
      a.byAccount.Read(b);
      sum += b.BETRAG;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Walk100kBookings)->Unit(benchmark::kMillisecond);

void BM_Append100kBookingsInOneTransaction(benchmark::State& state) {
  // Called only for its effect: it leaves BUCH acquired, also when this benchmark is run alone
  // through a filter.
  Buch();
  TDbTable& buch = Shared().db->Buch();
  std::mt19937 random(9);
  TBuchRecord b;
  for (auto _ : state) {
    Shared().db->Session().BeginTransaction();
    for (int i = 0; i < 100000; ++i) {
      FillBooking(b, random);
      if (buch.AppendWithNewKey(b) == 0) state.SkipWithError("append failed");
    }
    if (Shared().db->Session().CommitTransaction() != kDbOk) state.SkipWithError("commit failed");
    state.counters["rss_MB"] = static_cast<double>(ResidentBytes()) / 1e6;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Append100kBookingsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Update100kBookingsInOneTransaction(benchmark::State& state) {
  Buch();
  // The table's own cursor, not byAccount: that one is ordered by date within an account, so
  // changing DATUM could move the row and Next would go on from its new place.
  TDbCursor& c = *Shared().db->Buch().Cursor();
  std::mt19937 random(10);
  TBuchRecord b;
  int start = 1;
  for (auto _ : state) {
    Shared().db->Session().BeginTransaction();
    c.GotoRecord(start);
    for (int i = 0; i < 100000; ++i) {
      c.Read(b);
      b.BETRAG = -static_cast<double>(random() % 10000) / 100.0;
      b.SOLLHABEN = static_cast<double>(random() % 100000);
      // Every tenth booking gets a new date, 10,000 per transaction, so the date index has entries
      // to move too.
      if (i % 10 == 0) b.DATUM = RandomDate(random);
      if (c.Update(b) != kDbOk) state.SkipWithError("update failed");
      c.Next();
    }
    if (Shared().db->Session().CommitTransaction() != kDbOk) state.SkipWithError("commit failed");
    // Each iteration takes the next block: the three runs start at records 1, 100,001 and 200,001,
    // so none rewrites rows already changed.
    start += 100000;
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Update100kBookingsInOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
