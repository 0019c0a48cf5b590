// 10,000 due transfers of one sender account into one DTAUS file and one pain.001 file:
// the size of a large clearing run. Aim: well under a second each, proportional to the
// number of transfers.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "payments/disk_clearing.h"
#include "payments/dtaus_file.h"
#include "payments/sepa_credit_transfer.h"

namespace {

std::vector<payments::ClearingEntry> Entries(int count) {
  std::vector<payments::ClearingEntry> entries;
  entries.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    payments::ClearingEntry e;
    e.booking = i + 1;
    e.sender = {37040044, 532013000, "Anna Müller-Lüdenscheid", "Commerzbank Köln"};
    e.transfer = {
        "Empfänger Nummer " + std::to_string(i), 50010517.0 + i % 1000, 1000000000.0 + i * 7919.0,
        12.34 + i % 5000,
        "Rechnung " + std::to_string(i) + " vom 03.01.2027 für Öl und Gas, Abschlag März"};
    entries.push_back(std::move(e));
  }
  return entries;
}

void BM_DtausFileOf10000Transfers(benchmark::State& state) {
  const std::vector<payments::ClearingEntry> entries = Entries(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    payments::TDtausWriter file(entries.front().sender);
    for (const payments::ClearingEntry& e : entries) {
      if (payments::CheckTransfer(e.transfer) != payments::DtausProblem::kNone ||
          !file.Fits(e.transfer))
        state.SkipWithError("a transfer was refused");
      file.Add(e.transfer);
    }
    const std::string out = file.Finish("030127");
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DtausFileOf10000Transfers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_Pain001FileOf10000Transfers(benchmark::State& state) {
  const std::vector<payments::ClearingEntry> entries = Entries(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::vector<std::string> problems;
    payments::SepaMessage message{"KASSIOPA-030127-1",
                                  "2027-01-03T23:45:00",
                                  {4, 1, 2027},
                                  "Anna Müller-Lüdenscheid",
                                  payments::SepaBlocksOf(entries, nullptr, problems)};
    if (!problems.empty()) state.SkipWithError("a transfer was refused");
    const std::string xml = payments::WriteSepaCreditTransfer(message);
    bytes = xml.size();
    benchmark::DoNotOptimize(xml.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Pain001FileOf10000Transfers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
