// The pending-bookings run in its simulation form over 30 years: 10 current accounts
// with 20 monthly standing orders each and quarterly interest and fees, every booking
// executed (the forecast's run). Reports postings a second and the memory of the process
// before and after, for 10 and for 30 years, so that growth with the years shows.

#include <benchmark/benchmark.h>

#include <chrono>

#include "base/periods.h"
#include "pending_bench_data.h"

namespace {

using pendingbench::Day;

constexpr int kAccounts = 10;
constexpr int kOrders = 20;

void Fill(pendingbench::DataSet& set) {
  store::TBookingStore& buch = set.Buch();
  buch.Acquire();
  set.db->Session().BeginTransaction();
  const base::TDate start = Day(1, 1, 1995);
  for (int a = 0; a < kAccounts; ++a) {
    store::Account account = store::NewAccount(store::AccountKind::Current);
    account.Name = "Girokonto " + std::to_string(a);
    account.BankCode = 37050198 + a;
    account.InterestPeriod = 3;
    account.InterestDay = base::kLastDayOfPeriod;
    account.Tier(-1) = {-5000.0, 11.5};
    account.Tier(-2).Rate = 16.0;
    account.Tier(0) = {0.0, 0.5};
    account.FeePeriod = 3;
    account.FeeDay = base::kLastDayOfPeriod;
    account.FreePeriod = 1;
    account.FreeBookings = 5;
    account.FeePerBooking = 0.35;
    account.BaseFee = 2.5;
    const std::int32_t number = set.accounts.AddAccount(account);
    store::TBuchRecord opening = store::TBookingStore::NewBooking();
    opening.KONTO = number;
    opening.DATUM = start;
    opening.BETRAG = 3000.0;
    opening.SOLLHABEN = 3000.0;
    opening.AUSGEFUEHRT = 1;
    buch.AppendWithNewKey(opening);
    for (int o = 0; o < kOrders; ++o) {
      store::TBuchRecord order = store::TBookingStore::NewBooking();
      order.KONTO = number;
      order.DATUM = Day(1 + o, 1, 1995);
      order.BETRAG = o == 0 ? 2600.0 : -(20.0 + 5.0 * o);
      order.BETRAGTYPE = o == 0 ? 1 : 0;
      order.PERIODE = 1;
      order.KATNAME = "Dauerauftrag";
      order.EMPFNAME = "Empfänger " + std::to_string(o);
      order.BUCHTEXT = "Monatlich";
      order.AUSGEFUEHRT = 1;
      const std::int32_t index = buch.AppendWithNewKey(order);
      buch.RecomputeBalances(index);
      set.agenda.PlanItem(store::TransKind::RepetitionDue, order, start);
    }
    set.agenda.PlanItem(store::TransKind::InterestDue, *set.accounts.At(number), start);
    set.agenda.PlanItem(store::TransKind::FeesDue, *set.accounts.At(number), start);
  }
  set.db->Session().CommitTransaction();
  buch.Release();
}

void BM_SimulationRun(benchmark::State& state) {
  const int years = static_cast<int>(state.range(0));
  double seconds = 0;
  long written = 0;
  long rssBefore = 0, rssAfter = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pendingbench::DataSet set("simulation");
    Fill(set);
    ledger::PendingRunParams params;
    params.simulation = true;
    params.today = Day(1, 2, 1995);
    params.endDate = Day(1, 2, 1995 + years);
    ledger::PendingRunData data = set.Data();
    rssBefore = pendingbench::MemoryKiB("VmRSS:");
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    const ledger::PendingRunResult result = ledger::RunPendingBookings(data, params);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.PauseTiming();
    rssAfter = pendingbench::MemoryKiB("VmRSS:");
    written += result.bookingsWritten + result.postings;
    state.ResumeTiming();
  }
  state.counters["postings"] = static_cast<double>(written) / state.iterations();
  state.counters["postings_per_s"] = static_cast<double>(written) / seconds;
  state.counters["rss_before_KiB"] = static_cast<double>(rssBefore);
  state.counters["rss_after_KiB"] = static_cast<double>(rssAfter);
  state.counters["peak_KiB"] = static_cast<double>(pendingbench::MemoryKiB("VmHWM:"));
}
BENCHMARK(BM_SimulationRun)->Arg(10)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
