/*
 * Times operator< on 31.12.1994 and 1.1.1995, where day and month alone would order them wrongly.
 */
#include <benchmark/benchmark.h>

#include "base/date.h"

namespace {

void BM_DateCompare(benchmark::State& state) {
  base::TDate a{31, 12, 1994};
  base::TDate b{1, 1, 1995};
  for (auto _ : state) {
    benchmark::DoNotOptimize(a < b);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DateCompare);

}  // namespace
