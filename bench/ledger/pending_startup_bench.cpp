// The start-up run (timer 1111) on a data set of 1,000,000 executed bookings in 20
// accounts with nothing due: the agenda holds only events after the end date. The data
// set is made once under $TMPDIR/kassiopa-bench-pending-1m; the run is measured with the
// program's tables open, as after the start.

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "base/periods.h"
#include "pending_bench_data.h"

namespace {

using pendingbench::Day;

constexpr int kMillion = 1000000;
constexpr int kAccounts = 20;

std::filesystem::path MillionFolder() {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / "kassiopa-bench-pending-1m";
  if (std::filesystem::exists(folder / "KONTO.DAT")) return folder;
  std::filesystem::remove_all(folder, ec);
  pendingbench::DataSet set("pending-1m-make");
  store::TBookingStore& buch = set.Buch();
  buch.Acquire();
  set.db->Session().BeginTransaction();
  std::mt19937 random(1995);
  std::vector<double> balance(kAccounts, 0.0);
  // In date order, as years of use leave them: 100 bookings a day from 1970 on.
  base::TDate date = Day(1, 1, 1970);
  for (int i = 0; i < kMillion; ++i) {
    const int account = static_cast<int>(random() % kAccounts);
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = account;
    if (i > 0 && i % 100 == 0) base::AddToDate(date, 1, 0, 0);
    b.DATUM = date;
    b.BETRAG = (random() % 2 == 0 ? 1 : -1) * static_cast<double>(random() % 10000) / 100.0;
    balance[static_cast<std::size_t>(account)] += b.BETRAG;
    b.SOLLHABEN = balance[static_cast<std::size_t>(account)];
    b.KATNAME = "Lebensmittel";
    b.EMPFNAME = "Supermarkt";
    b.AUSGEFUEHRT = 1;
    buch.AppendWithNewKey(b);
  }
  set.db->Session().CommitTransaction();
  buch.Release();
  for (int a = 0; a < kAccounts; ++a) {
    store::Account account = store::NewAccount(store::AccountKind::Current);
    account.InterestPeriod = 3;
    account.Tier(0) = {0.0, 0.5};
    account.FeePeriod = 3;
    account.BaseFee = 2.5;
    set.accounts.AddAccount(account);
  }
  set.accounts.SaveAccounts();
  set.db.reset();
  std::filesystem::rename(set.folder, folder);
  set.folder = folder;
  set.keep = true;
  return folder;
}

void BM_StartupRunNothingDue(benchmark::State& state) {
  const std::filesystem::path folder = MillionFolder();
  // From the start of the data set (its tables opened, the rows read) to the first run
  // having answered: what a user waits for after starting the program.
  const auto started = std::chrono::steady_clock::now();
  pendingbench::DataSet set(folder, true);
  set.keep = true;
  set.accounts.LoadAccounts();
  // Every account's next interest and fee dates lie after the end of the run.
  const base::TDate today = Day(1, 7, 1997);
  for (int a = 0; a < set.accounts.Count(); ++a) {
    set.agenda.PlanItem(store::TransKind::InterestDue, *set.accounts.At(a), today);
    set.agenda.PlanItem(store::TransKind::FeesDue, *set.accounts.At(a), today);
  }
  // As after the start: the ledger holds BUCH acquired.
  set.Buch().Acquire();
  ledger::PendingRunParams params;
  params.today = today;
  params.endDate = Day(14, 7, 1997);
  ledger::PendingRunData data = set.Data();
  // The first run on a data set makes the indexes the run needs; they stay in the table,
  // so only the very first run pays for them.
  const auto t0 = std::chrono::steady_clock::now();
  ledger::RunPendingBookings(data, params);
  const auto t1 = std::chrono::steady_clock::now();
  state.counters["first_run_ms"] = std::chrono::duration<double, std::milli>(t1 - t0).count();
  state.counters["start_to_ready_ms"] =
      std::chrono::duration<double, std::milli>(t1 - started).count();
  for (auto _ : state) {
    const ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
    benchmark::DoNotOptimize(result.items);
  }
  set.Buch().Release();
  state.counters["bookings"] = kMillion;
}
BENCHMARK(BM_StartupRunNothingDue)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
