// The charts on a data set of 1,000,000 bookings: ten years (2000 ... 2009) of 20
// accounts over a tree of 5 categories with 12 subcategories each, every booking on one
// of the 60 subcategories.
//  - the share (pie) of one category over its 12 subcategories for the year 2005;
//  - the course (lines) of 5 subcategories over the 12 months of 2005 (weekly points);
//  - the comparison (columns) of the 5 categories for 2005;
//  - a repaint of each chart at its window's initial size with the Qt painter.
//
// The tables are made once under $TMPDIR/kassiopa-bench-charts-1m and copied into a fresh
// folder for the run.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "analysis/chart_evaluation.h"
#include "analysis/chart_kind_info.h"
#include "qtplatform/painter_draw_context.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/database.h"
#include "store/kat_record.h"
#include "store/kat_table.h"
#include "support/bench_data_set.h"

namespace {

constexpr int kBookings = 1000000;
constexpr int kAccounts = 20;
constexpr int kTop = 5;
constexpr int kSons = 12;

// Category INDEX: 1 the root, 2 ... 6 the top categories, then each one's 12 sons.
std::int32_t SonIndex(int top, int son) {
  return 1 + kTop + 1 + top * kSons + son;
}

void Fill(store::TDatabase& db) {
  store::TKatTable& kat = db.Kat();
  kat.Acquire();
  store::TKatRecord r;
  r.FATHERINDEX = 0;
  r.ALPHAINDEX = "A";
  r.NAME = "Kategorien";
  r.NUMSONS = kTop;
  kat.AppendWithNewKey(r);
  for (int t = 0; t < kTop; ++t) {
    r.FATHERINDEX = 1;
    r.ALPHAINDEX = std::string("A") + char('A' + t);
    r.NAME = "Bereich " + std::to_string(t + 1);
    r.NUMSONS = kSons;
    kat.AppendWithNewKey(r);
  }
  for (int t = 0; t < kTop; ++t) {
    for (int s = 0; s < kSons; ++s) {
      r.FATHERINDEX = 2 + t;
      r.ALPHAINDEX = std::string("A") + char('A' + t) + char('A' + s);
      r.NAME = "Posten " + std::to_string(t + 1) + "." + std::to_string(s + 1);
      r.NUMSONS = 0;
      kat.AppendWithNewKey(r);
    }
  }
  kat.Release();
  auto& buch = static_cast<store::TBookingStore&>(db.Buch());
  buch.Acquire();
  db.Session().BeginTransaction();
  std::mt19937 random(2005);
  for (int i = 0; i < kBookings; ++i) {
    const int top = static_cast<int>(random() % kTop);
    const int son = static_cast<int>(random() % kSons);
    store::TBuchRecord b = store::TBookingStore::NewBooking();
    b.KONTO = static_cast<std::int32_t>(random() % kAccounts);
    b.DATUM = {static_cast<std::uint8_t>(1 + random() % 28),
               static_cast<std::uint8_t>(1 + random() % 12),
               static_cast<std::uint16_t>(2000 + random() % 10)};
    b.KATEGORIE = std::string("A") + char('A' + top) + char('A' + son);
    b.KATRECID = SonIndex(top, son);
    b.KATNAME = "Posten";
    b.BETRAG = (random() % 4 == 0 ? 1.0 : -1.0) * static_cast<double>(random() % 20000) / 100.0;
    b.SOLLHABEN = 0;
    b.AUSGEFUEHRT = 1;
    buch.AppendWithNewKey(b);
  }
  db.Session().CommitTransaction();
  buch.Release();
}

struct Workspace {
  Workspace() {
    std::error_code ec;
    const std::filesystem::path cache =
        std::filesystem::temp_directory_path(ec) / "kassiopa-bench-charts-1m";
    if (!std::filesystem::exists(cache / "FRIST.DB")) {
      std::filesystem::remove_all(cache, ec);
      std::filesystem::create_directories(cache);
      std::unique_ptr<store::TDatabase> made = benchsupport::StartBookingDataSet(cache, true);
      Fill(*made);
    }
    folder = std::filesystem::temp_directory_path(ec) /
             ("kassiopa-bench-charts-run-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    for (const char* name : {"BUCH.DB", "KAT.DB", "ADR.DB", "BLZ.DB", "FRIST.DB"}) {
      std::filesystem::copy_file(cache / name, folder / name);
    }
    db = benchsupport::StartBookingDataSet(folder, false);
    // The program keeps BUCH and KAT acquired while its windows are open.
    db->Buch().Acquire();
    db->Kat().Acquire();
    // The views are opened (their indexes put in order) at their first use while the
    // table is acquired; BM_FirstViewsOfTheRun measures that once, the others go without.
    const auto start = std::chrono::steady_clock::now();
    auto& buch = static_cast<store::TBookingStore&>(db->Buch());
    buch.ByCategoryKey();
    buch.CategoryByDate();
    buch.AccountByDate();
    firstViews =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  }
  ~Workspace() {
    db->Kat().Release();
    db->Buch().Release();
    db.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  analysis::ChartSources Sources() {
    return {&db->Kat(), static_cast<store::TBookingStore*>(&db->Buch()), &accounts};
  }
  std::filesystem::path folder;
  std::unique_ptr<store::TDatabase> db;
  store::AccountCollection accounts;
  double firstViews = 0.0;  // ms
};

Workspace& Data() {
  static Workspace workspace;
  return workspace;
}

// The one-time cost of opening the three views BUCH gives the charts, as a counter.
void BM_FirstViewsOfTheRun(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Data().firstViews);
  state.counters["first_views_ms"] = Data().firstViews;
}
BENCHMARK(BM_FirstViewsOfTheRun)->Iterations(1);

constexpr base::TDate kFrom{1, 1, 2005};
constexpr base::TDate kTo{31, 12, 2005};

void BM_SharePieOf12Subcategories(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  for (auto _ : state) {
    auto content = analysis::ShareContent(sums, kFrom, kTo, false, 2);
    if (!content || content->items.size() != kSons) state.SkipWithError("no pie");
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_SharePieOf12Subcategories)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same pie when no window holds the tables: the evaluation's own Acquire opens BUCH
// with the view it reads and its Release closes them.
void BM_SharePieWithTheTablesClosed(benchmark::State& state) {
  Workspace& data = Data();
  const analysis::TChartAggregation sums(data.Sources());
  data.db->Kat().Release();
  data.db->Buch().Release();
  for (auto _ : state) {
    auto content = analysis::ShareContent(sums, kFrom, kTo, false, 2);
    benchmark::DoNotOptimize(content);
  }
  data.db->Buch().Acquire();
  data.db->Kat().Acquire();
  auto& buch = static_cast<store::TBookingStore&>(data.db->Buch());
  buch.ByCategoryKey();
  buch.CategoryByDate();
  buch.AccountByDate();
}
BENCHMARK(BM_SharePieWithTheTablesClosed)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CourseOf5CategoriesOver12Months(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  const std::vector<std::int32_t> codes = {SonIndex(0, 0), SonIndex(1, 3), SonIndex(2, 6),
                                           SonIndex(3, 9), SonIndex(4, 11)};
  for (auto _ : state) {
    const analysis::ChartContent content = analysis::CourseContent(sums, kFrom, kTo, codes);
    if (content.items.size() != 5u * 53u) state.SkipWithError("wrong course");
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_CourseOf5CategoriesOver12Months)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ComparisonOf5Categories(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  for (auto _ : state) {
    const analysis::ChartContent content =
        analysis::ComparisonContent(sums, kFrom, kTo, {2, 3, 4, 5, 6}, true, false);
    benchmark::DoNotOptimize(content);
  }
}
BENCHMARK(BM_ComparisonOf5Categories)->Unit(benchmark::kMillisecond)->Iterations(3);

// A repaint of the window at its initial size, onto an image with the Qt painter.
void Repaint(benchmark::State& state, const analysis::ChartContent& content) {
  analysis::TChartPicture picture(content.kind, content.decimals, content.unit);
  picture.SetData(content);
  const platform::Size size = analysis::KindInfo(content.kind).initialSize;
  QImage image(size.width, size.height, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&image);
    qtplatform::PainterDrawContext dc(painter);
    picture.Paint(dc, size);
  }
}

void BM_RepaintPie(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  Repaint(state, *analysis::ShareContent(sums, kFrom, kTo, false, 2));
}
BENCHMARK(BM_RepaintPie)->Unit(benchmark::kMillisecond);

void BM_RepaintCourse(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  Repaint(state, analysis::CourseContent(sums, kFrom, kTo,
                                         {SonIndex(0, 0), SonIndex(1, 3), SonIndex(2, 6),
                                          SonIndex(3, 9), SonIndex(4, 11)}));
}
BENCHMARK(BM_RepaintCourse)->Unit(benchmark::kMillisecond);

void BM_RepaintColumns(benchmark::State& state) {
  const analysis::TChartAggregation sums(Data().Sources());
  Repaint(state, analysis::ComparisonContent(sums, kFrom, kTo, {2, 3, 4, 5, 6}, true, false));
}
BENCHMARK(BM_RepaintColumns)->Unit(benchmark::kMillisecond);

}  // namespace

// Qt's fonts need an application object; no screen is used.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
