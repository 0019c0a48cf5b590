/*
 * Links loan, monthly rate, duration, nominal rate and effective rate. Two closed formulas,
 * AnnuityRate and PresentValue, cover the plain annuity; duration and nominal rate are found by
 * bisection on AnnuityRate. EffectiveValue gives the balance left at the end of the duration, and
 * EffectiveRate searches for the rate that makes two such balances agree. The last two solvers run
 * a bisection around EffectiveRate, so each of their steps contains a whole inner search.
 */
#include "calculators/credit_formulas.h"

#include <algorithm>
#include <cmath>

#include "base/empty_values.h"

namespace calculators {

namespace {

double MonthlyFactor(double rate) {
  return 1.0 + rate / 1200.0;
}

// Needs x above 0 because of the logarithm; the monthly factor meets this for rates from 0 up.
double Power(double x, double y) {
  return std::exp(y * std::log(x));
}

// Whole months of a duration: n + 0.5 truncated.
int WholeMonths(double months) {
  return static_cast<int>(std::trunc(months + 0.5));
}

// 30 months become 2 years and 6 months; 29.6 is rounded to 30 first.
EffectiveBlock BlockFor(double months, double interestPart, double repaymentPart) {
  const int whole = WholeMonths(months);
  return {whole / 12, whole % 12, interestPart, repaymentPart};
}

// A stop for the bisections whose own stop rule depends on reaching a value: the interval
// of a double cannot be halved more often than this without standing still.
constexpr int kMaxHalvings = 200;

}  // namespace

double AnnuityRate(double rate, double loan, double months) {
  // At rate 0 both q - 1 and qn - 1 are 0, and the formula below would divide 0 by 0.
  if (rate == 0.0) return loan / months;
  const double q = MonthlyFactor(rate);
  const double qn = Power(q, months);
  return loan * qn * (q - 1.0) / (qn - 1.0);
}

double PresentValue(double rate, double monthlyRate, double months) {
  if (rate == 0.0) return monthlyRate * months;
  const double q = MonthlyFactor(rate);
  return monthlyRate * (1.0 - Power(q, -months)) / (q - 1.0);
}

double SolveLoanMonths(double loan, double rate, double monthlyRate) {
  if (rate == 0.0) return std::round(loan / monthlyRate);
  double low = 1.0;
  double high = 1000.0;
  double middle = 0.0;
  for (;;) {
    const double next = std::round((low + high) / 2.0);
    // The middle is a whole month, so a repeated middle means the interval yields nothing new.
    // This also ends the loop when the payment equals the monthly rate exactly, since then neither
    // bound moves.
    if (next == middle) break;
    middle = next;
    const double payment = AnnuityRate(rate, loan, middle);
    if (high - low <= 2.0 && std::fabs(payment - monthlyRate) <= 0.5) break;
    // A payment that is too high calls for a longer duration, so the lower bound rises.
    if (payment > monthlyRate) {
      low = middle;
    } else if (payment < monthlyRate) {
      high = middle;
    }
  }
  return middle;
}

double SolveNominalRate(double loan, double monthlyRate, double months) {
  // Starting above 0 keeps the search on the annuity formula. The payment grows with the rate, so
  // the bounds move the opposite way to SolveLoanMonths.
  double low = 0.001;
  double high = 120.0;
  double middle = 0.0;
  for (int step = 0; step < kMaxHalvings; ++step) {
    middle = (low + high) / 2.0;
    const double payment = AnnuityRate(middle, loan, months);
    if (std::fabs(payment - monthlyRate) <= 0.001) break;
    if (payment > monthlyRate) {
      high = middle;
    } else {
      low = middle;
    }
    if (high - low <= 0.001) break;
  }
  return middle;
}

double RepaymentRate(double monthlyRate, double loan, double rate) {
  // 860.66 a month on 10000 at 6 % is 103.28 % of the loan per year, which leaves 97.28 as
  // repayment.
  return std::min(100.0, monthlyRate * 12.0 / (loan / 100.0) - rate);
}

double EffectiveValue(const EffectiveBlock& block, double amount, double rate, int periods) {
  const int totalMonths = 12 * block.years + block.months;
  // Splits the duration into full compounding periods and a rest in months: 30 months with periods
  // 1 give 2 periods and 6 months, with periods 12 they give 30 periods and no rest.
  const int wholePeriods = block.years * periods + (block.months * periods) / 12;
  const double restMonths = totalMonths - 12.0 * wholePeriods / periods;
  const double lastMonths = std::trunc(restMonths + 1.0);
  const double payments = block.interestPart + block.repaymentPart;
  // The general formula divides by the rate, so 0 needs its own branch.
  if (rate == 0.0) return amount - block.repaymentPart * totalMonths / 12.0;
  const double q = 1.0 + rate / (100.0 * periods);
  const double qn = base::PowerInt(q, wholePeriods);
  return (1.0 + restMonths * rate / 1200.0) *
             (amount * qn -
              (100.0 / rate + (1.0 / periods + 1.0 / 12.0) / 2.0) * payments * (qn - 1.0)) -
         lastMonths * payments / 12.0 *
             (1.0 + rate * ((1.0 - lastMonths) / 12.0 + restMonths / 6.0) / 200.0);
}

double EffectiveRate(double payout, double repayment, double rate, double months) {
  const EffectiveBlock block = BlockFor(months, rate, repayment);
  // The target is the balance of the full 100 at the nominal rate, compounded monthly. The loop
  // then looks for the yearly compounded rate at which the smaller or equal payout reaches the
  // same balance under the same payments. Halving 500 down to 5e-6 takes 27 steps.
  const double target = EffectiveValue(block, 100.0, rate, 12);
  double upper = 500.0;
  double lower = 0.0;
  while (upper - lower > 5e-6) {
    const double middle = (upper + lower) / 2.0;
    if (EffectiveValue(block, payout, middle, 1) < target) {
      lower = middle;
    } else {
      upper = middle;
    }
  }
  return (upper + lower) / 2.0;
}

double LoanFromEffective(double payout, double months, double rate, double effective,
                         double monthlyRate) {
  if (rate == 0.0) return months * monthlyRate;
  EffectiveBlock block = BlockFor(months, rate, 0.0);
  const auto value = [&](double repayment) {
    // The block is captured by reference, so each call overwrites its repayment part and leaves
    // the duration and interest part alone.
    block.repaymentPart = repayment;
    return EffectiveValue(block, payout, effective, 12);
  };
  double upper = 200.0;
  double lower = 0.0;
  double valueUpper = value(upper);
  double valueLower = value(lower);
  for (int step = 0; step < kMaxHalvings && std::fabs(valueLower - valueUpper) > 5e-5; ++step) {
    const double middle = (upper + lower) / 2.0;
    const double valueMiddle = value(middle);
    // More repayment leaves less at the end, so a balance still at or above 0 raises the lower
    // bound. The loop ends when the balances at both bounds nearly agree, not when the bounds do.
    if (valueMiddle >= 0.0) {
      lower = middle;
      valueLower = valueMiddle;
    } else {
      upper = middle;
      valueUpper = valueMiddle;
    }
  }
  const double repayment = (upper + lower) / 2.0;
  // Reverses RepaymentRate: 860.66 a month with 97.28 repayment and 6 interest leads back to about
  // 10000.
  return monthlyRate * 12.0 / (repayment + rate) * 100.0;
}

double RateFromEffective(double loan, double payout, double months, double effective) {
  double upper = 100.0;
  double lower = 0.01;
  double payment = 0.0;
  for (int step = 0; step < kMaxHalvings; ++step) {
    const double middle = (upper + lower) / 2.0;
    payment = AnnuityRate(middle, loan, months);
    const double repayment = RepaymentRate(payment, loan, middle);
    // The duration is rounded here but not in AnnuityRate above, so a fractional duration affects
    // the payment only.
    const double reached = EffectiveRate(payout, repayment, middle, std::round(months));
    if (effective <= reached) {
      upper = middle;
    } else {
      lower = middle;
    }
    if (std::fabs(effective - reached) < 0.01 || std::fabs(upper - lower) < 0.01) break;
  }
  // Returns the payment of the last nominal rate tried, not the rate itself.
  return payment;
}

double NominalFromEffective(double loan, double payout, double effective, double monthlyRate) {
  double lower = 0.0;
  double upper = effective;
  double middle = 0.0;
  for (int step = 0; step < kNominalHalvings; ++step) {
    middle = (lower + upper) / 2.0;
    // Each nominal rate tried gets its own duration in whole months, so the effective rate reached
    // can jump between neighbouring middles.
    const double months = SolveLoanMonths(loan, middle, monthlyRate);
    const double repayment = RepaymentRate(monthlyRate, loan, middle);
    const double reached = EffectiveRate(payout, repayment, middle, std::round(months));
    if (std::fabs(reached - effective) < 0.01) break;
    if (reached >= effective) {
      upper = middle;
    } else {
      lower = middle;
    }
  }
  return middle;
}

}  // namespace calculators
