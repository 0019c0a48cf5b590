// Storing from the booking dialog on a large account: one account of 100,000 executed
// bookings (one a day from 1930 on), an agenda of 200 events, Today after all of them.
//  - a new expense dated before all others, from the stored entry to the recomputed
//    balances of the whole account and the saved TRANS.DAT;
//  - a change that moves the account's first booking behind all others: it is neutralised
//    at its old place (the whole account walks) and executed at its new one.
//
// The tables are made once under $TMPDIR/kassiopa-bench-booking-step and copied into a
// fresh folder for every run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/data_dir.h"
#include "base/periods.h"
#include "ledger/bookings/context.h"
#include "ledger/bookings/entry.h"
#include "ledger/bookings/storing.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "support/bench_data_set.h"

namespace {

constexpr int kBookings = 100000;
constexpr std::int32_t kAccount = 1;

// The account's bookings fall on one day each from kFirstDay on.
constexpr base::TDate kFirstDay{1, 1, 1930};

base::TDate DaysFrom(base::TDate date, int days) {
  if (days >= 0) {
    base::AddToDate(date, days, 0, 0);
  } else {
    base::SubFromDate(date, -days, 0, 0);
  }
  return date;
}

std::filesystem::path Tables() {
  std::error_code ec;
  const auto folder = std::filesystem::temp_directory_path(ec) / "kassiopa-bench-booking-step";
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  auto db = benchsupport::StartBookingDataSet(folder, true);
  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  buch.Acquire();
  db->Session().BeginTransaction();
  double balance = 0;
  base::TDate day = kFirstDay;
  for (int i = 0; i < kBookings; ++i, day = DaysFrom(day, 1)) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KATNAME = "Lebensmittel";
    b.KONTO = kAccount;
    b.DATUM = day;
    b.KATEGORIE = "0107";
    b.KATRECID = 7;
    b.BETRAG = i % 10 == 0 ? 1500.0 : -12.5;
    b.AUSGEFUEHRT = 1;
    balance += b.BETRAG;
    b.SOLLHABEN = balance;
    buch.AppendWithNewKey(b);
  }
  db->Session().CommitTransaction();
  buch.Release();
  return folder;
}

struct Workspace {
  Workspace() {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-booking-step-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto cache = Tables();
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      std::filesystem::copy_file(cache / name, folder / name);
    }
    base::SetDataDirectory(folder);
    db = benchsupport::StartBookingDataSet(folder, false);
    const base::TDate today{1, 1, 2300};
    for (int i = 0; i < 200; ++i) {
      agenda.AddItem(DaysFrom(today, i), store::TransKind::BookingDue, 1000000 + i);
    }
    context.emplace(*ledger::MakeBookingContext(*db, agenda, nullptr, today));
    context->Buch.Acquire();
  }
  ~Workspace() {
    context->Buch.ReleaseAll();
    context.reset();
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  std::unique_ptr<store::TDatabase> db;
  store::TransColl agenda;
  std::optional<ledger::BookingContext> context;
};

Workspace& Data() {
  static Workspace workspace;
  return workspace;
}

ledger::BookingEntry Expense(base::TDate date) {
  ledger::BookingEntry e;
  e.Account = kAccount;
  e.Date = date;
  e.Amount = 25.0;
  ledger::SplitEntry split;
  split.Category = ledger::CategoryRef{7, "Lebensmittel", "0107", 0};
  e.Splits.push_back(split);
  return e;
}

void BM_StoreExpenseBeforeAll(benchmark::State& state) {
  Workspace& data = Data();
  int n = 0;
  for (auto _ : state) {
    // Each earlier than the one before, so every store walks the whole account.
    const auto result = ledger::StoreBooking(*data.context, Expense(DaysFrom(kFirstDay, -1 - n++)));
    if (!result.Stored) state.SkipWithError("store failed");
  }
  state.counters["bookings"] = kBookings;
}
BENCHMARK(BM_StoreExpenseBeforeAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ChangeMovesFirstBookingBehindAll(benchmark::State& state) {
  Workspace& data = Data();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::int32_t first =
        ledger::StoreBooking(*data.context, Expense(DaysFrom(kFirstDay, -5000 - n))).Index;
    ledger::BookingEntry e = Expense(DaysFrom(kFirstDay, kBookings + n));
    ++n;
    e.Mode = ledger::BookingMode::kChange;
    store::TBuchRecord stored = store::TBookingStore::NewBooking();
    data.context->Buch.ReadByKey(first, stored);
    e.Edited = stored;
    state.ResumeTiming();
    if (ledger::StoreBooking(*data.context, e).Index != first) state.SkipWithError("change failed");
  }
  state.counters["bookings"] = kBookings;
}
BENCHMARK(BM_ChangeMovesFirstBookingBehindAll)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
