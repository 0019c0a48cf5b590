// The ledger window on large accounts: one account of 100,000 and one of 1,000,000
// bookings (argument: the account's bookings). Measured on the real window (offscreen):
//  - opening the ledger to its first paint (the window made, shown, its list filled and
//    painted into an image), with the resident memory it added;
//  - jumping to the last booking (End) and painting;
//  - paging down one screen and painting;
//  - the refill after a change of a booking (its amount stored through the store), with
//    the repaint.
// The tables are made once under $TMPDIR/kassiopa-bench-ledger-<n> and copied into a fresh
// folder for every run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListView>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/empty_values.h"
#include "engine/engine.h"
#include "ledger/window/ui/ledger_window.h"
#include "safety/user_record.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/bench_data_set.h"

namespace {

using namespace store;

constexpr std::int32_t kAccount = 1;

QApplication& App() {
  static int argc = 1;
  static char name[] = "ledger_bench";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return new QApplication(argc, argv);
  }();
  return *app;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1e6;
}

// One account of `count` executed bookings with their balances, several a day, beside a
// second account of a tenth as many.
std::filesystem::path Cache(int count) {
  std::error_code ec;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path(ec) / ("kassiopa-bench-ledger-" + std::to_string(count));
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::unique_ptr<TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
  auto& buch = static_cast<TBookingStore&>(db->Buch());
  buch.Acquire();
  db->Session().BeginTransaction();
  for (const std::int32_t account : {kAccount, kAccount + 1}) {
    const int n = account == kAccount ? count : count / 10;
    double balance = 0;
    for (int i = 0; i < n; ++i) {
      TBuchRecord b = TBookingStore::NewBooking();
      b.KATNAME = i % 10 == 0 ? "Lohn und Gehalt" : "Lebensmittel";
      b.EMPFNAME = i % 10 == 0 ? "Müller & Söhne GmbH" : "Supermarkt";
      b.KONTO = account;
      b.DATUM = benchsupport::DayNumber(1000 + i / 3);
      b.KATEGORIE = i % 10 == 0 ? "AAAA" : "AABA";
      b.BETRAG = i % 10 == 0 ? 1500.0 : -12.5;
      b.AUSGEFUEHRT = 1;
      balance += b.BETRAG;
      b.SOLLHABEN = balance;
      buch.AppendWithNewKey(b);
    }
  }
  db->Session().CommitTransaction();
  buch.Release();
  return folder;
}

struct Workspace {
  explicit Workspace(int count) {
    const std::filesystem::path cache = Cache(count);
    std::error_code ec;
    folder =
        std::filesystem::temp_directory_path(ec) /
        ("kassiopa-bench-ledger-run-" + std::to_string(::getpid()) + "-" + std::to_string(count));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      std::filesystem::copy_file(cache / name, folder / name);
    }
    db = benchsupport::StartBookingDataSet(folder, false);
    user.AccountCount = 2;
    user.AccountList[0] = {"Girokonto", kAccount, 5, false};
    user.AccountList[1] = {"Sparbuch", kAccount + 1, 3, false};
  }
  ~Workspace() {
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  TBookingStore& Buch() { return static_cast<TBookingStore&>(db->Buch()); }
  std::filesystem::path folder;
  std::unique_ptr<TDatabase> db;
  safety::UserRecord user;
};

Workspace& Data(int count) {
  static std::unique_ptr<Workspace> small;
  static std::unique_ptr<Workspace> large;
  std::unique_ptr<Workspace>& w = count <= 100000 ? small : large;
  if (!w) w = std::make_unique<Workspace>(count);
  return *w;
}

// Paints the window as the screen would.
void Paint(QWidget& window) {
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  window.render(&image);
  benchmark::DoNotOptimize(image.bits());
}

std::unique_ptr<ledger::ui::TLedgerWindow> OpenWindow(Workspace& w) {
  auto window = std::make_unique<ledger::ui::TLedgerWindow>(w.Buch(), w.user,
                                                            ledger::TLedgerWindowLogic::Hooks{});
  window->resize(800, 600);
  window->show();
  QApplication::processEvents();
  Paint(*window);
  return window;
}

void Key(QWidget* list, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(list, &press);
}

void BM_OpenToFirstPaint(benchmark::State& state) {
  App();
  Workspace& w = Data(static_cast<int>(state.range(0)));
  double growth = 0;
  for (auto _ : state) {
    const double before = ResidentMegabytes();
    std::unique_ptr<ledger::ui::TLedgerWindow> window = OpenWindow(w);
    growth = ResidentMegabytes() - before;
    state.PauseTiming();
    window.reset();
    state.ResumeTiming();
  }
  state.counters["memory_growth_MB"] = growth;
  state.counters["bookings"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenToFirstPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_JumpToLastAndPaint(benchmark::State& state) {
  App();
  Workspace& w = Data(static_cast<int>(state.range(0)));
  std::unique_ptr<ledger::ui::TLedgerWindow> window = OpenWindow(w);
  for (auto _ : state) {
    Key(window->List(), Qt::Key_Home);
    Key(window->List(), Qt::Key_End);
    Paint(*window);
  }
  state.counters["lines_read"] = static_cast<double>(window->Logic().Rows().ReadCount());
}
BENCHMARK(BM_JumpToLastAndPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

void BM_PageDownAndPaint(benchmark::State& state) {
  App();
  Workspace& w = Data(static_cast<int>(state.range(0)));
  std::unique_ptr<ledger::ui::TLedgerWindow> window = OpenWindow(w);
  window->SelectRow(static_cast<int>(state.range(0)) / 2);
  for (auto _ : state) {
    Key(window->List(), Qt::Key_PageDown);
    Paint(*window);
  }
}
BENCHMARK(BM_PageDownAndPaint)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

void BM_RefillAfterChange(benchmark::State& state) {
  App();
  Workspace& w = Data(static_cast<int>(state.range(0)));
  std::unique_ptr<ledger::ui::TLedgerWindow> window = OpenWindow(w);
  window->SelectRow(static_cast<int>(state.range(0)) - 10);
  ledger::LedgerLine line = window->CaretLine();
  TBuchRecord booking;
  double amount = -1.0;
  for (auto _ : state) {
    state.PauseTiming();
    w.Buch().ReadByKey(line.index, booking);
    booking.EMPFNAME = "Markt " + std::to_string(static_cast<int>(-amount));
    amount -= 1.0;
    w.Buch().Update(booking);
    state.ResumeTiming();
    window->Refill(line.index);
    Paint(*window);
  }
}
BENCHMARK(BM_RefillAfterChange)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

}  // namespace

namespace {

// The store's part of the opening: the first Acquire of BUCH with the date view of the
// account and its bounds, without the window.
void BM_AcquireWithDateView(benchmark::State& state) {
  Workspace& w = Data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.Buch().SetCurrentAccount(kAccount);
    w.Buch().Acquire();
    benchmark::DoNotOptimize(w.Buch().DateView()->LastNumber());
    state.PauseTiming();
    w.Buch().Release();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AcquireWithDateView)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The first Acquire alone (the table opened, its next number read), to tell its share of
// the opening from that of the date view's index.
void BM_AcquireOnly(benchmark::State& state) {
  Workspace& w = Data(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    w.Buch().Acquire();
    state.PauseTiming();
    w.Buch().Release();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AcquireOnly)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
