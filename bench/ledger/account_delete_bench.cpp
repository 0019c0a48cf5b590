// Deleting an account of 100,000 bookings, 10,000 of them transfers to three other
// accounts of 100,000 bookings each (400,000 bookings in BUCH):
//  - BM_DeleteAccountBookings: the table part alone (the bookings, the counter bookings
//    and the balance walks of the three other accounts, one transaction);
//  - BM_DeleteAccount: the whole step as the account manager runs it, with the safety
//    copies, KONTO.DAT and TRANS.DAT.
// Afterwards every balance of the other accounts is checked against the running sum of
// their amounts; the counter "balances_wrong" must be 0.
//
// The tables are made once under $TMPDIR/kassiopa-bench-account-delete and copied into a
// fresh folder for every iteration.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/data_dir.h"
#include "base/empty_values.h"
#include "base/stream_registry.h"
#include "calculators/exemption_order.h"
#include "engine/engine.h"
#include "ledger/accounts/deletion.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "safety/user_record.h"
#include "store/account_collection.h"
#include "store/booking_range.h"
#include "store/booking_store.h"
#include "store/buch_indexes.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "support/bench_data_set.h"

namespace {

using namespace store;

constexpr int kAccountBookings = 100000;
constexpr int kTransfers = 10000;
constexpr std::int32_t kDeleted = 1;
constexpr std::int32_t kOthers[] = {2, 3, 4};

TBuchRecord Booking(std::int32_t account, base::TDate date, double amount) {
  TBuchRecord b = TBookingStore::NewBooking();
  b.KATNAME = "Lebensmittel";
  b.KONTO = account;
  b.DATUM = date;
  b.KATEGORIE = "A12";
  b.KATRECID = 12;
  b.BETRAG = amount;
  b.AUSGEFUEHRT = 1;
  return b;
}

// The bookings in INDEX order (INDEX = position + 1), with their running balances.
std::vector<TBuchRecord> MakeBookings() {
  std::vector<TBuchRecord> all;
  const auto add = [&all](TBuchRecord b) {
    b.INDEX = static_cast<std::int32_t>(all.size()) + 1;
    all.push_back(b);
    return b.INDEX;
  };
  int counters[5] = {};
  for (int i = 0; i < kAccountBookings; ++i) {
    const base::TDate date = benchsupport::DayNumber(i / 3);
    if (i % (kAccountBookings / kTransfers) == 0) {
      const std::int32_t to = kOthers[(i / 10) % 3];
      TBuchRecord out = Booking(kDeleted, date, -25.0);
      out.BETRAGTYPE = 2;
      const std::int32_t a = add(out);
      TBuchRecord in = Booking(to, date, 25.0);
      in.BETRAGTYPE = 2;
      in.GEGENUEBER = a;
      all[static_cast<std::size_t>(a - 1)].GEGENUEBER = add(in);
      ++counters[to];
    } else {
      add(Booking(kDeleted, date, i % 7 == 0 ? 1500.0 : -12.5));
    }
  }
  for (const std::int32_t account : kOthers) {
    for (int j = 0; j < kAccountBookings - counters[account]; ++j) {
      add(Booking(account, benchsupport::DayNumber(j / 3), j % 5 == 0 ? 800.0 : -9.75));
    }
  }
  // The balances in the walk order: by account, date and INDEX.
  std::vector<std::size_t> order(all.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&all](std::size_t a, std::size_t b) {
    const TBuchRecord& x = all[a];
    const TBuchRecord& y = all[b];
    if (x.KONTO != y.KONTO) return x.KONTO < y.KONTO;
    if (x.DATUM != y.DATUM) return x.DATUM < y.DATUM;
    return x.INDEX < y.INDEX;
  });
  std::int32_t account = -1;
  double balance = 0;
  for (const std::size_t i : order) {
    if (all[i].KONTO != account) {
      account = all[i].KONTO;
      balance = 0;
    }
    balance += all[i].BETRAG;
    all[i].SOLLHABEN = balance;
  }
  return all;
}

void RegisterTypes() {
  static const bool done = [] {
    base::TStreamRegistry& registry = base::StreamRegistry();
    RegisterAccountTypes(registry);
    RegisterAgendaTypes(registry);
    calculators::RegisterExemptionOrderTypes(registry);
    return true;
  }();
  (void)done;
}

std::filesystem::path Cache() {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / "kassiopa-bench-account-delete";
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  {
    std::unique_ptr<TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
    TDbTable& buch = db->Buch();
    buch.Acquire();
    db->Session().BeginTransaction();
    for (TBuchRecord& b : MakeBookings()) buch.AppendWithNewKey(b);
    db->Session().CommitTransaction();
    buch.Release();
  }
  RegisterTypes();
  const std::filesystem::path previous = base::DataDirectorySetting();
  base::SetDataDirectory(folder);
  AccountCollection accounts;
  for (int n = 0; n <= 4; ++n) {
    Account a = NewAccount(n == 0 ? AccountKind::Cash : AccountKind::Current);
    a.Name = "Konto " + std::to_string(n);
    accounts.AddAccount(a);
  }
  accounts.SaveAccounts();
  TransColl().SaveTransColl();
  base::SetDataDirectory(previous);
  return folder;
}

struct Workspace {
  Workspace() : previous(base::DataDirectorySetting()) {
    const std::filesystem::path cache = Cache();
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-account-delete-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(cache)) {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    base::SetDataDirectory(folder);
    RegisterTypes();
    db = benchsupport::StartBookingDataSet(folder, false);
    accounts.LoadAccounts();
    agenda.LoadTransColl();
  }
  ~Workspace() {
    db.reset();
    base::SetDataDirectory(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TBookingStore& Buch() { return static_cast<TBookingStore&>(db->Buch()); }

  // Balances of `account` that differ from the running sum of its amounts.
  int WrongBalances(std::int32_t account) {
    TBookingStore& buch = Buch();
    buch.Acquire();
    int wrong = 0;
    {
      TRangeCursor range(buch, 1, buch_index::kAccountByDate);
      TBuchRecord key = TBookingStore::NewBooking();
      key.KONTO = account;
      range.SetKey(key);
      TBuchRecord b;
      double sum = 0;
      for (std::int32_t i = range.First(b); i != 0; i = range.Next(b)) {
        sum += b.BETRAG;
        if (b.SOLLHABEN < sum - 0.004 || b.SOLLHABEN > sum + 0.004) ++wrong;
      }
    }
    buch.Release();
    return wrong;
  }

  std::filesystem::path previous;
  std::filesystem::path folder;
  std::unique_ptr<TDatabase> db;
  AccountCollection accounts;
  TransColl agenda;
};

// Answers every question with OK.
class OkResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest&) override { return platform::IDOK; }
  int RunDialog(platform::DialogRequest&) override { return platform::IDOK; }
};

void Check(benchmark::State& state, Workspace& ws, int deleted) {
  int wrong = 0;
  for (const std::int32_t account : kOthers) wrong += ws.WrongBalances(account);
  state.counters["bookings_deleted"] = deleted;
  state.counters["balances_wrong"] = wrong;
  if (wrong != 0) state.SkipWithError("balances of the other accounts are wrong");
}

void BM_DeleteAccountBookings(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto ws = std::make_unique<Workspace>();
    state.ResumeTiming();
    const int deleted =
        ledger::DeleteAccountBookings(ws->Buch(), ws->db->Frist(), ws->agenda, kDeleted);
    state.PauseTiming();
    Check(state, *ws, deleted);
    ws.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeleteAccountBookings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DeleteAccount(benchmark::State& state) {
  OkResponder responder;
  platform::Responder* previous = platform::SetResponder(&responder);
  for (auto _ : state) {
    state.PauseTiming();
    auto ws = std::make_unique<Workspace>();
    ledger::TAccountData data{
        ws->accounts, ws->agenda, ws->Buch(), ws->db->Frist(), base::TDate{1, 1, 1995},
        nullptr,      {}};
    state.ResumeTiming();
    if (ledger::DeleteAccount(data, kDeleted) != ledger::kAccountDeleted) {
      state.SkipWithError("not deleted");
    }
    state.PauseTiming();
    Check(state, *ws, kAccountBookings + kTransfers);
    ws.reset();
    state.ResumeTiming();
  }
  platform::SetResponder(previous);
}
BENCHMARK(BM_DeleteAccount)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
