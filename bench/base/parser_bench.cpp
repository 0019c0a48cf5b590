#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/date_parser.h"
#include "base/number_parser.h"
#include "base/number_text.h"

namespace {

// Inputs as users type them into amount and date fields, valid and faulty mixed.
const std::vector<std::string> kNumbers = {"1.234,56", "-,5",       "  42  ",        "999.999,99",
                                           "12a",      "1.234,567", "-1.234.567,89", "0"};
const std::vector<std::string> kDates = {"29.02.1996", "31.12.99", "1.1.3000",   " 5.6.2001 ",
                                         "29.02.1995", "1..1995",  "31.12.1999x"};

void BM_ParseNumber(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::ParseNumber(kNumbers[i], 2));
    if (++i == kNumbers.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseNumber);

// A pasted field of 250 digits: the parser stays linear in the length.
void BM_ParseNumberLong(benchmark::State& state) {
  const std::string digits(250, '7');
  for (auto _ : state) benchmark::DoNotOptimize(base::ParseNumber(digits, 0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(digits.size()));
}
BENCHMARK(BM_ParseNumberLong);

void BM_ParseDate(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(base::ParseDate(kDates[i], base::DateFormat::kDayMonthYear));
    if (++i == kDates.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseDate);

// Reading a field and writing it back, as every amount field does on OK.
void BM_ParseAndFormatMoney(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const base::NumberParse parsed = base::ParseNumber(kNumbers[i], 2);
    benchmark::DoNotOptimize(base::FormatMoney(parsed.value));
    if (++i == kNumbers.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseAndFormatMoney);

}  // namespace
