// A data-set step on a data set of 1,000,000 bookings and an agenda of 2,000 items: one
// booking changed and TRANS.DAT saved, as one step (TDataSetTransaction: the table
// commit with its note, TRANS.DAT written to its ~new file and synced, then renamed)
// against the same two writes without the bracket (the update committed on its own,
// TRANS.DAT replaced through its temporary file without a sync).
//
// The tables are made once under $TMPDIR/kassiopa-bench-dataset-1m and copied into a
// fresh folder for the run.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "base/data_dir.h"
#include "base/stream_registry.h"
#include "store/booking_store.h"
#include "store/data_set_transaction.h"
#include "store/database.h"
#include "store/trans_coll.h"
#include "store/transaction_bracket.h"
#include "support/bench_data_set.h"

namespace {

using namespace store;

constexpr int kBookings = 1000000;
constexpr int kAgendaItems = 2000;

TBuchRecord Booking(std::mt19937& random) {
  TBuchRecord b = TBookingStore::NewBooking();
  b.KATNAME = "Lebensmittel";
  b.EMPFNAME = "Supermarkt";
  b.KONTO = static_cast<std::int32_t>(random() % 20);
  b.DATUM = base::TDate{static_cast<std::uint8_t>(1 + random() % 28),
                        static_cast<std::uint8_t>(1 + random() % 12),
                        static_cast<std::uint16_t>(1990 + random() % 30)};
  b.KATEGORIE = "A" + std::to_string(random() % 200);
  b.BETRAG = -static_cast<double>(random() % 10000) / 100.0;
  b.AUSGEFUEHRT = 1;
  b.BUCHTEXT = "Einkauf vom Wochenende";
  return b;
}

std::filesystem::path Cache() {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / "kassiopa-bench-dataset-1m";
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::unique_ptr<TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
  db->Buch().Acquire();
  {
    TTransactionBracket bracket(db->Session());
    std::mt19937 random(1995);
    for (int i = 0; i < kBookings; ++i) {
      TBuchRecord b = Booking(random);
      db->Buch().AppendWithNewKey(b);
    }
    bracket.Commit();
  }
  db->Buch().ReleaseAll();
  return folder;
}

struct Workspace {
  Workspace() {
    const std::filesystem::path cache = Cache();
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-dataset-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      std::filesystem::copy_file(cache / name, folder / name);
    }
    base::SetDataDirectory(folder);
    RegisterAgendaTypes(base::StreamRegistry());
    for (int i = 0; i < kAgendaItems; ++i) {
      agenda.AddItem(base::TDate{static_cast<std::uint8_t>(1 + i % 28),
                                 static_cast<std::uint8_t>(1 + i / 28 % 12),
                                 static_cast<std::uint16_t>(2024 + i / 336)},
                     TransKind::BookingDue, 1 + i);
    }
    agenda.SaveTransColl();
    db = benchsupport::StartBookingDataSet(folder, false);
    db->Buch().Acquire();
  }
  ~Workspace() {
    db->Buch().ReleaseAll();
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // Changes booking `key`: its amount goes up by a cent.
  bool Change(std::int32_t key) {
    TBuchRecord b = TBookingStore::NewBooking();
    if (!db->Buch().ReadByKey(key, b)) return false;
    b.BETRAG = b.BETRAG + 0.01;
    return db->Buch().Update(b);
  }
  std::filesystem::path folder;
  TransColl agenda;
  std::unique_ptr<TDatabase> db;
};

Workspace& Data() {
  static Workspace workspace;
  return workspace;
}

void BM_StepWithBracket(benchmark::State& state) {
  Workspace& w = Data();
  std::mt19937 random(7);
  for (auto _ : state) {
    TDataSetTransaction step(w.db->Session());
    if (!w.Change(static_cast<std::int32_t>(1 + random() % kBookings)) ||
        !w.agenda.SaveTransColl() || !step.Commit()) {
      state.SkipWithError("step failed");
    }
  }
  state.counters["bookings"] = kBookings;
  state.counters["agenda_items"] = kAgendaItems;
}
BENCHMARK(BM_StepWithBracket)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_StepWithoutBracket(benchmark::State& state) {
  Workspace& w = Data();
  std::mt19937 random(7);
  for (auto _ : state) {
    if (!w.Change(static_cast<std::int32_t>(1 + random() % kBookings)) ||
        !w.agenda.SaveTransColl()) {
      state.SkipWithError("step failed");
    }
  }
  state.counters["bookings"] = kBookings;
  state.counters["agenda_items"] = kAgendaItems;
}
BENCHMARK(BM_StepWithoutBracket)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
