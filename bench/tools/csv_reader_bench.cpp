// The CSV reader of import-bookings alone, on a file in memory: records of six columns
// as the export writes them, and the same file with a quote opened in line 2 and never
// closed (every later line then belongs to one value). Both are one pass: the time per
// line stays the same from 20,000 to 40,000 lines.

#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "tools/csv_reader.h"

namespace {

std::string File(std::int64_t lines, bool unclosed) {
  std::string text = "KONTO;DATUM;BETRAG;KATEGORIE;EMPFAENGER;BUCHTEXT\n";
  text += unclosed ? "0;02.01.1996;1,00;A1;;\"offen\n" : "0;02.01.1996;1,00;A1;;offen\n";
  for (std::int64_t i = 2; i < lines; ++i) {
    text += "0;02.01.1996;12,34;A1;Supermarkt;\"Einkauf; Woche\"\n";
  }
  return text;
}

void ReadAll(benchmark::State& state, bool unclosed) {
  const std::int64_t lines = state.range(0);
  const std::string text = File(lines, unclosed);
  for (auto _ : state) {
    std::istringstream in(text);
    tools::TCsvReader reader(in, tools::TextEncoding::kUtf8);
    tools::CsvRecord record;
    std::int64_t records = 0;
    while (reader.Next(record)) ++records;
    if (unclosed == reader.Error().empty()) state.SkipWithError("unexpected end of reading");
    benchmark::DoNotOptimize(records);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CsvReaderRecords(benchmark::State& state) {
  ReadAll(state, false);
}
BENCHMARK(BM_CsvReaderRecords)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_CsvReaderUnclosedQuote(benchmark::State& state) {
  ReadAll(state, true);
}
BENCHMARK(BM_CsvReaderUnclosedQuote)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace
