/*
 * Turns the four investment fields into a pattern of given and empty values and picks the solver
 * by it. Reading comes first and ends the step at a refused field; then a final amount not above
 * the amount ends it before any solver runs. Exactly one empty field leads to a calculation, whose
 * result goes into that field as text, while the other patterns only show a message.
 */
#include "calculators/calculate_investment.h"

#include <cmath>

#include "base/empty_values.h"
#include "calculators/calculator_checks.h"
#include "calculators/investment_formulas.h"
#include "platform/responder.h"

namespace calculators {

namespace {

// A final amount above this much more than the one of the rounded duration makes the
// investment's values disagree with each other.
constexpr double kMonthsTolerance = 0.1;

int Tell(platform::FieldAccess& fields, const char* text, platform::BoxButtons buttons) {
  return platform::ShowMessageBox(text, kInvestmentCaption, platform::BoxIcon::Exclamation, buttons,
                                  fields.FieldWindow());
}

char Given(double value) {
  return base::IsEmpty(value) ? '0' : '1';
}

}  // namespace

InvestmentCalculation CalculateInvestment(platform::FieldAccess& fields) {
  InvestmentCalculation result;
  double amount = base::EmptyDouble;
  double rate = base::EmptyDouble;
  double finalAmount = base::EmptyDouble;
  double months = base::EmptyDouble;
  // The || chain stops at the first refused field, so the fields behind it are not read and no
  // second refusal follows.
  if (!ReadOptional(fields, kIdInvestmentAmount, amount, 2, AboveZero) ||
      !ReadOptional(fields, kIdInvestmentRate, rate, 2, AboveZero) ||
      !ReadOptional(fields, kIdInvestmentFinal, finalAmount, 2, AboveZero) ||
      !ReadOptional(fields, kIdInvestmentMonths, months, 0, AboveZero)) {
    return result;
  }
  result.fieldsAccepted = true;
  result.pattern = {Given(amount), Given(rate), Given(finalAmount), Given(months)};

  // Equal amounts are refused too, so SolveRate and SolveMonths get a final amount above the
  // amount.
  if (!base::IsEmpty(amount) && !base::IsEmpty(finalAmount) && finalAmount <= amount) {
    Tell(fields, kFinalBelowAmountText, platform::BoxButtons::Ok);
    return result;
  }
  const std::string& pattern = result.pattern;
  if (pattern == "0111") {
    fields.SetFieldText(kIdInvestmentAmount,
                        FieldValueText(SolveAmount(months, rate, finalAmount), 2));
  } else if (pattern == "1011") {
    fields.SetFieldText(kIdInvestmentRate,
                        FieldValueText(SolveRate(amount, months, finalAmount), 2));
  } else if (pattern == "1101") {
    fields.SetFieldText(kIdInvestmentFinal, FieldValueText(FinalAmount(amount, months, rate), 2));
  } else if (pattern == "1110") {
    const double solved = SolveMonths(amount, rate, finalAmount);
    fields.SetFieldText(kIdInvestmentMonths, FieldValueText(solved, 0));
    // One-sided: 1100.00 entered against 1099.80 recomputed gives 0.20 and the hint, while 1100.30
    // recomputed gives -0.30 and none.
    if (finalAmount - FinalAmount(amount, solved, rate) > kMonthsTolerance) {
      // A hint only: either answer leaves the fields as they are.
      Tell(fields, kMonthsNotConsistentText, platform::BoxButtons::OkCancel);
    }
  } else if (pattern == "1111") {
    Tell(fields, kInvestmentAllGivenText, platform::BoxButtons::Ok);
  } else {
    Tell(fields, kInvestmentTooLittleText, platform::BoxButtons::OkCancel);
  }
  return result;
}

}  // namespace calculators
