// The booking store on large accounts:
//  - an account of 100,000 bookings: a booking dated before all others is inserted and
//    the balances recomputed (every later balance moves);
//  - a transfer at the start of two such accounts is deleted (both accounts walk);
//  - the date view of that account is iterated from first to last;
//  - a filtered view is built on a table of 1,000,000 bookings (constructed and
//    positioned on its first record) and iterated, and the first Acquire of that table
//    with the date view the ledger opens.
//
// The tables are made once under $TMPDIR/kassiopa-bench-bookings (two accounts of
// 100,000 bookings each) and $TMPDIR/kassiopa-bench-bookings-1m, and copied into a
// fresh folder for every run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>

#include "base/empty_values.h"
#include "store/booking_range.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/bench_data_set.h"

namespace {

using namespace store;

constexpr int kAccountBookings = 100000;
constexpr int kMillion = 1000000;
constexpr int kMillionAccounts = 20;

TBuchRecord Booking(std::int32_t account, base::TDate date, double amount) {
  TBuchRecord b = TBookingStore::NewBooking();
  b.KATNAME = "Lebensmittel";
  b.EMPFNAME = "Supermarkt";
  b.KONTO = account;
  b.DATUM = date;
  b.KATEGORIE = "A12";
  b.KATRECID = 12;
  b.BETRAG = amount;
  b.AUSGEFUEHRT = 1;
  b.BUCHTEXT = "Einkauf vom Wochenende";
  return b;
}

// A cached data set, made by `fill` into an empty BUCH inside one transaction.
std::filesystem::path Cache(const std::string& name,
                            const std::function<void(TBookingStore&)>& fill) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) / name;
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::unique_ptr<TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
  auto& buch = static_cast<TBookingStore&>(db->Buch());
  buch.Acquire();
  db->Session().BeginTransaction();
  fill(buch);
  db->Session().CommitTransaction();
  buch.Release();
  return folder;
}

// Two accounts of 100,000 executed bookings with their balances, one a day each.
void FillTwoAccounts(TBookingStore& buch) {
  for (const std::int32_t account : {1, 2}) {
    double balance = 0;
    for (int i = 0; i < kAccountBookings; ++i) {
      TBuchRecord b =
          Booking(account, benchsupport::DayNumber(1000 + i), i % 10 == 0 ? 1500.0 : -12.5);
      balance += b.BETRAG;
      b.SOLLHABEN = balance;
      buch.AppendWithNewKey(b);
    }
  }
}

void FillMillion(TBookingStore& buch) {
  std::mt19937 random(1995);
  for (int i = 0; i < kMillion; ++i) {
    TBuchRecord b = Booking(static_cast<std::int32_t>(random() % kMillionAccounts),
                            benchsupport::DayNumber(static_cast<std::int32_t>(random() % 40000)),
                            -static_cast<double>(random() % 10000) / 100.0);
    b.KATEGORIE = "A" + std::to_string(random() % 200);
    b.SOLLHABEN = 0;
    buch.AppendWithNewKey(b);
  }
}

struct Workspace {
  explicit Workspace(const std::filesystem::path& cache) {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-bookings-run-" + std::to_string(::getpid()) + "-" +
              cache.filename().string());
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      std::filesystem::copy_file(cache / name, folder / name);
    }
    db = benchsupport::StartBookingDataSet(folder, false);
  }
  ~Workspace() {
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TBookingStore& Buch() { return static_cast<TBookingStore&>(db->Buch()); }
  std::filesystem::path folder;
  std::unique_ptr<TDatabase> db;
};

Workspace& Accounts() {
  static Workspace workspace(Cache("kassiopa-bench-bookings", FillTwoAccounts));
  static bool acquired = workspace.Buch().Acquire();
  (void)acquired;
  return workspace;
}

Workspace& Million() {
  static Workspace workspace(Cache("kassiopa-bench-bookings-1m", FillMillion));
  return workspace;
}

void BM_InsertBeforeAllAndRecompute(benchmark::State& state) {
  TBookingStore& buch = Accounts().Buch();
  int n = 0;
  for (auto _ : state) {
    // Each one earlier than the one before, so every run walks the whole account.
    TBuchRecord b = Booking(1, benchsupport::DayNumber(999 - n++), 1.0);
    b.AUSGEFUEHRT = 0;
    const std::int32_t index = buch.AppendWithNewKey(b);
    if (index == 0 || !buch.RecomputeBalances(index)) state.SkipWithError("recompute failed");
  }
  state.counters["bookings_after"] = kAccountBookings;
}
BENCHMARK(BM_InsertBeforeAllAndRecompute)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DeleteTransfer(benchmark::State& state) {
  TBookingStore& buch = Accounts().Buch();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A transfer dated before every booking of both accounts.
    TBuchRecord paying = Booking(1, benchsupport::DayNumber(500 - n), -50);
    TBuchRecord receiving = Booking(2, benchsupport::DayNumber(500 - n), 50);
    ++n;
    paying.BETRAGTYPE = 2;
    receiving.BETRAGTYPE = 2;
    const std::int32_t p = buch.AppendWithNewKey(paying);
    receiving.GEGENUEBER = p;
    const std::int32_t r = buch.AppendWithNewKey(receiving);
    paying = TBookingStore::NewBooking();
    buch.ReadByKey(p, paying);
    paying.GEGENUEBER = r;
    buch.Update(paying);
    buch.RecomputeBalances(p);
    buch.RecomputeBalances(r);
    state.ResumeTiming();
    if (!buch.DeleteBooking(p)) state.SkipWithError("delete failed");
  }
  state.counters["bookings_after_each_side"] = kAccountBookings;
}
BENCHMARK(BM_DeleteTransfer)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_IterateDateView(benchmark::State& state) {
  TBookingStore& buch = Accounts().Buch();
  buch.SetCurrentAccount(1);
  TDateView& view = *buch.DateView();
  TBuchRecord b;
  std::int64_t seen = 0;
  for (auto _ : state) {
    double sum = 0;
    for (std::int32_t i = view.First(b); i != 0; i = view.Next(b)) {
      sum += b.BETRAG;
      ++seen;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(seen);
}
BENCHMARK(BM_IterateDateView)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first Acquire as the ledger makes it: the table loaded, the date view of one
// account opened and on its first booking.
void BM_AcquireMillionWithDateView(benchmark::State& state) {
  TBookingStore& buch = Million().Buch();
  buch.SetCurrentAccount(7);
  TBuchRecord b;
  for (auto _ : state) {
    if (!buch.Acquire() || buch.DateView()->First(b) == 0) state.SkipWithError("acquire failed");
    state.PauseTiming();
    buch.Release();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AcquireMillionWithDateView)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BuildFilteredViewMillion(benchmark::State& state) {
  TBookingStore& buch = Million().Buch();
  buch.Acquire();
  buch.SetCurrentAccount(7);
  TBuchRecord low;
  TBuchRecord high;
  low.BETRAG = -10.0;
  high.BETRAG = -9.0;
  TBuchRecord b;
  TDateView& dates = *buch.DateView();
  dates.First(b);
  for (auto _ : state) {
    TFilteredView view(dates, low, high, {TBuchRecord::kBetrag});
    benchmark::DoNotOptimize(view.First(b));
  }
  buch.Release();
}
BENCHMARK(BM_BuildFilteredViewMillion)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_IterateFilteredViewMillion(benchmark::State& state) {
  TBookingStore& buch = Million().Buch();
  buch.Acquire();
  buch.SetCurrentAccount(7);
  TBuchRecord low;
  TBuchRecord high;
  low.BETRAG = -10.0;
  high.BETRAG = -9.0;
  TFilteredView view(*buch.DateView(), low, high, {TBuchRecord::kBetrag});
  TBuchRecord b;
  std::int64_t shown = 0;
  for (auto _ : state) {
    for (std::int32_t i = view.First(b); i != 0; i = view.Next(b)) ++shown;
  }
  state.counters["shown_per_run"] =
      static_cast<double>(shown) / static_cast<double>(state.iterations());
  buch.Release();
}
BENCHMARK(BM_IterateFilteredViewMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
