// A 30-year forecast as the simulation runs it (RunForecast: the snapshot of slot 2, then
// the pending-bookings run in its simulation form) over 10 current accounts with 20
// monthly standing orders each and quarterly interest and fees. Reports postings a second
// of the whole forecast and of the run alone, and the time of the snapshot.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>

#include "base/periods.h"
#include "ledger/pending_bench_data.h"
#include "planning/simulation.h"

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
    account.Tier(0) = {0.0, 0.5};
    account.FeePeriod = 3;
    account.FeeDay = base::kLastDayOfPeriod;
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
  set.agenda.SaveTransColl();
  set.accounts.SaveAccounts();
  // The user file is a member of every snapshot.
  std::ofstream(set.folder / "KASSIOPA.GRP") << "user file";
}

class QuietView : public planning::SimulationView {
public:
  bool AskParams(planning::SimulationParams&) override { return true; }
  void ShowMessage(const std::string&) override {}
  void CloseMessage() override {}
  void BeginBusy() override {}
  void EndBusy() override {}
  platform::WindowHandle OpenStatus(const std::string&, const std::string&) override {
    return platform::kNoWindow;
  }
  void CloseStatus() override {}
  platform::WindowHandle LedgerWindow() override { return platform::kNoWindow; }
  std::string AccountName(std::int32_t) override { return {}; }
  bool ReloadAccountList() override { return true; }
  void EndSimulationFromUndo() override {}
};

void BM_Forecast30Years(benchmark::State& state) {
  double seconds = 0;
  double runSeconds = 0;
  long written = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pendingbench::DataSet set("forecast");
    Fill(set);
    QuietView view;
    planning::TSimulation simulation(*set.db, set.accounts, set.agenda, view);
    planning::SimulationParams params;
    params.targetDate = Day(1, 2, 2025);
    simulation.SetParams(params);
    simulation.SetToday(Day(1, 2, 1995));
    simulation.SetWindowsHoldTables(false);
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    simulation.RunForecast();
    const auto t1 = std::chrono::steady_clock::now();
    seconds += std::chrono::duration<double>(t1 - t0).count();
    state.PauseTiming();
    // The run's own time: the same forecast again without the snapshot in front.
    simulation.UndoForecast();
    const ledger::PendingRunResult& result = simulation.LastForecast();
    written += result.bookingsWritten + result.postings;
    ledger::PendingRunParams run;
    run.simulation = true;
    run.today = Day(1, 2, 1995);
    run.endDate = params.targetDate;
    ledger::PendingRunData data = set.Data();
    const auto r0 = std::chrono::steady_clock::now();
    ledger::RunPendingBookings(data, run);
    runSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count();
    state.ResumeTiming();
  }
  state.counters["postings"] = static_cast<double>(written) / state.iterations();
  state.counters["postings_per_s"] = static_cast<double>(written) / seconds;
  state.counters["run_postings_per_s"] = static_cast<double>(written) / runSeconds;
}
BENCHMARK(BM_Forecast30Years)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
