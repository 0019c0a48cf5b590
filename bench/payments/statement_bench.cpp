// A statement of 10,000 bookings (two accounts, a year and a half of daily bookings with
// category, recipient and text) printed to the PDF printer at 600 dpi, with page frame:
// pages per second, and how much the resident memory grew over the run (it stays flat
// when pages are written out as they are finished). Statements of 1,000 bookings are
// measured too, so a growth with the statement's length shows as a difference.
//
// The table is made once under $TMPDIR/kassiopa-bench-statement-<n>.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/data_dir.h"
#include "ledger/printing/print_bookings.h"
#include "payments/printer_context.h"
#include "payments/ui/qt_printer_system.h"
#include "safety/login.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "support/bench_data_set.h"

namespace {

void EnsureGuiApplication() {
  static int argc = 1;
  static char name[] = "payments_bench";
  static char* argv[] = {name, nullptr};
  static const bool platformSet = (setenv("QT_QPA_PLATFORM", "offscreen", 0), true);
  (void)platformSet;
  // One application for the process: the transfer form benchmark may have made it.
  if (QGuiApplication::instance() == nullptr) static QGuiApplication application(argc, argv);
}

// Resident memory in KiB (/proc/self/statm).
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long size = 0;
  long resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

std::filesystem::path DataSet(int bookings) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(ec) /
                                       ("kassiopa-bench-statement-" + std::to_string(bookings));
  if (std::filesystem::exists(folder / "FRIST.DB")) return folder;
  std::filesystem::remove_all(folder, ec);
  std::filesystem::create_directories(folder);
  std::unique_ptr<store::TDatabase> db = benchsupport::StartBookingDataSet(folder, true);
  auto& buch = static_cast<store::TBookingStore&>(db->Buch());
  buch.Acquire();
  db->Session().BeginTransaction();
  double balance[2] = {0, 0};
  std::int32_t first = 0;
  engine::PXDateEncode(1, 1, 1995, &first);
  for (int i = 0; i < bookings; ++i) {
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = i % 2;
    int m = 1, d = 1, y = 1;
    engine::PXDateDecode(first + i / 20, &m, &d, &y);
    b.DATUM = {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(m),
               static_cast<std::uint16_t>(y)};
    b.BETRAG = i % 10 == 0 ? 1500.0 : -12.5 - i % 100;
    balance[i % 2] += b.BETRAG;
    b.SOLLHABEN = balance[i % 2];
    b.AUSGEFUEHRT = 1;
    b.KATNAME = "Lebensmittel";
    b.EMPFNAME = "Supermarkt Meier";
    b.BUCHTEXT = "Einkauf vom Wochenende";
    buch.AppendWithNewKey(b);
  }
  db->Session().CommitTransaction();
  buch.Release();
  return folder;
}

void BM_StatementToPdf(benchmark::State& state) {
  EnsureGuiApplication();
  const int bookings = static_cast<int>(state.range(0));
  const std::filesystem::path folder = DataSet(bookings);
  std::unique_ptr<store::TDatabase> db = benchsupport::StartBookingDataSet(folder, false);
  safety::UserRecord& user = safety::CurrentUserRecord();
  user.OwnerName = "Erika Mustermann";
  user.OwnerAddress = "Heidestraße 17, 51147 Köln";
  user.AccountCount = 2;
  user.AccountList[0] = {"Girokonto", 0, 1, false};
  user.AccountList[1] = {"Bargeld", 1, 2, false};

  const std::filesystem::path pdf = folder / "statement.pdf";
  paymentsui::TQtPrinterSystem printers(false);
  printers.SetPdfFileChooser([pdf](const std::filesystem::path&) { return pdf; });
  payments::SetPrinterSystem(&printers);
  payments::Printer().ChoosePrinter(
      {paymentsui::kPdfPrinterName, paymentsui::kPdfDriver, paymentsui::kPdfPort});
  ledger::StatementSources sources{&db->Buch(), &user, nullptr, &payments::Printer()};
  ledger::StatementChoice choice{{0, 1}, {1, 1, 1990}, {31, 12, 2010}};

  // One run first, so that fonts, caches and the DATUM index are in place.
  ledger::PrintStatement(sources, choice, platform::kNoWindow);
  const long before = ResidentKiB();
  std::int64_t pages = 0;
  for (auto _ : state) {
    if (ledger::PrintStatement(sources, choice, platform::kNoWindow) !=
        ledger::StatementResult::kPrinted) {
      state.SkipWithError("the statement was not printed");
      break;
    }
    pages += payments::Printer().PageNumber() - 1;
  }
  state.counters["pages"] = benchmark::Counter(static_cast<double>(pages) / state.iterations());
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
  state.counters["rss_growth_KiB"] =
      benchmark::Counter(static_cast<double>(ResidentKiB() - before));
  state.counters["rss_KiB"] = benchmark::Counter(static_cast<double>(ResidentKiB()));
  std::error_code ec;
  state.counters["pdf_KiB"] =
      benchmark::Counter(static_cast<double>(std::filesystem::file_size(pdf, ec)) / 1024);
  payments::SetPrinterSystem(nullptr);
}
BENCHMARK(BM_StatementToPdf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
