// CalculateCredit on the dialog's fields (without widgets). The slowest pattern is the
// effective rate given with the nominal rate missing: the nominal rate is found by
// bisection, and every step solves the months and bisects the effective rate again.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <string_view>

#include "base/number_text.h"
#include "calculators/calculate_credit.h"
#include "calculators/credit_formulas.h"
#include "platform/field_access.h"
#include "platform/responder.h"

namespace {

class Fields : public platform::FieldAccess {
public:
  std::string FieldText(int id) const override {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void FocusField(int) override {}
  void SelectFieldText(int, int, int) override {}
  platform::WindowHandle FieldWindow() const override { return platform::kNoWindow; }
  std::map<int, std::string> texts;
};

// Answers every box without showing it.
class SilentResponder : public platform::Responder {
public:
  int ShowMessageBox(const platform::MessageBoxRequest&) override { return 1; }
  int RunDialog(platform::DialogRequest&) override { return 1; }
};

// Loan, payout percentage, monthly rate and effective rate given: months and nominal
// rate missing. Long loans make the inner effective-rate computations the longest.
void BM_CalculateCreditEffectiveGivenNominalMissing(benchmark::State& state) {
  SilentResponder responder;
  platform::ScopedResponder scoped(&responder);
  const double months = static_cast<double>(state.range(0));
  const double loan = 200000.0;
  const double monthly = calculators::AnnuityRate(7.0, loan, months);
  const double effective =
      calculators::EffectiveRate(96.0, calculators::RepaymentRate(monthly, loan, 7.0), 7.0, months);
  int message = 0;
  for (auto _ : state) {
    Fields fields;
    fields.texts = {{199, "202000"},
                    {200, "10000"},
                    {202, "200000"},
                    {205, "96"},
                    {209, base::FormatNumber(monthly, 2, false)},
                    {210, base::FormatNumber(effective, 2, false)}};
    const calculators::CreditCalculation result = calculators::CalculateCredit(fields);
    message = result.message;
    benchmark::DoNotOptimize(result);
  }
  // The calculation must have run to its end: all values known, nothing refused.
  if (message != calculators::kMsgRepaymentInconsistent && message != 0) {
    state.SkipWithError("the calculation stopped early");
  }
}
BENCHMARK(BM_CalculateCreditEffectiveGivenNominalMissing)
    ->Arg(12)
    ->Arg(120)
    ->Arg(360)
    ->Unit(benchmark::kMicrosecond);

// The bound of the nominal-rate bisection: an effective rate it cannot meet runs all
// kNominalHalvings steps.
void BM_NominalFromEffectiveUnreachable(benchmark::State& state) {
  const double monthly = calculators::AnnuityRate(7.0, 200000.0, 360.0);
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculators::NominalFromEffective(200000.0, 96.0, 0.5, monthly));
  }
}
BENCHMARK(BM_NominalFromEffectiveUnreachable)->Unit(benchmark::kMicrosecond);

void BM_EffectiveRate(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(calculators::EffectiveRate(96.0, 2.0, 7.0, 360.0));
  }
}
BENCHMARK(BM_EffectiveRate)->Unit(benchmark::kMicrosecond);

}  // namespace
