// Decoding and drawing a full Datex-J page; random pages through the decoder.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <random>
#include <string>

#include "datexj/terminal/cept_decoder.h"
#include "datexj/terminal/cept_writer.h"
#include "plugins/terminal/page_painter.h"

namespace {

// A page as full as the service sends them: every cell written, colours, a double-height
// title, mosaics, accents, the status row.
std::string FullPage() {
  datexj::CeptWriter w;
  w.Clear().At(1, 1).Colour(4).Background().Colour(7).DoubleHeight().Text("Demo-Bank  Überweisung");
  for (int row = 3; row <= 23; ++row) {
    w.At(row, 1).Colour(row % 7 + 1);
    if (row % 3 == 0) {
      w.Mosaic(row % 6 + 1);
      for (int c = 0; c < 38; ++c)
        w.Raw(std::string(1, static_cast<char>(0x21 + (c * 7 + row) % 31)));
    } else {
      w.Text("Kontoauszug Nr. 12 vom 03.01.97 ärgerlich");
    }
  }
  w.Status("Überweisung ausgeführt. Neuer Kontostand: 1.200,06 DM");
  return w.Bytes();
}

QGuiApplication& App() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "datexj_bench";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
  return app;
}

void BM_DecodeFullPage(benchmark::State& state) {
  const std::string page = FullPage();
  datexj::CeptDecoder decoder;
  for (auto _ : state) {
    decoder.Feed(page);
    benchmark::DoNotOptimize(decoder.Page().At(24, 40));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_DecodeFullPage);

void BM_DecodeAndDrawFullPage(benchmark::State& state) {
  App();
  const std::string page = FullPage();
  datexj::CeptDecoder decoder;
  // The connection window's starting size.
  QImage image(498, 277, QImage::Format_RGB32);
  for (auto _ : state) {
    decoder.Feed(page);
    QPainter painter(&image);
    terminal::PaintPage(painter, image.rect(), decoder.Page(), 0x0F, false);
  }
}
BENCHMARK(BM_DecodeAndDrawFullPage)->Unit(benchmark::kMillisecond);

// 10,000 random pages of 1,000 bytes each per iteration, one decoder for each; the
// counter says how many sequences the decoder dropped in all.
void BM_TenThousandRandomPages(benchmark::State& state) {
  std::mt19937 random(1997);
  std::vector<std::string> pages(10000, std::string(1000, '\0'));
  for (std::string& p : pages) {
    for (char& c : p) c = static_cast<char>(random());
  }
  std::int64_t faults = 0;
  for (auto _ : state) {
    faults = 0;
    for (const std::string& p : pages) {
      datexj::CeptDecoder decoder;
      decoder.Feed(p);
      faults += decoder.Faults();
      benchmark::DoNotOptimize(decoder.Page().At(1, 1));
    }
  }
  state.counters["pages"] = 10000;
  state.counters["dropped_sequences"] = static_cast<double>(faults);
}
BENCHMARK(BM_TenThousandRandomPages)->Unit(benchmark::kMillisecond);

}  // namespace
