#pragma once

// The formulas of the credit calculator. Amounts in DM, rates in percent per year,
// durations in months; q = 1 + i/1200 is the monthly factor of the nominal rate i, and a
// power x^y is exp(y × ln x) unless noted.

namespace calculators {

// The monthly rate that repays `loan` in `months` at nominal rate `rate`:
// D × q^n × (q − 1) / (q^n − 1); D / n at rate 0. 10000 at 6 % over 12 months: 860.66.
double AnnuityRate(double rate, double loan, double months);
// The loan that `monthlyRate` repays in `months`: R × (1 − q^−n) / (q − 1); R × n at 0.
double PresentValue(double rate, double monthlyRate, double months);
// SolveMonths of the credit calculator (named apart from the investment one): the whole
// months in which `monthlyRate` repays `loan` (bisection over 1 ... 1000 on
// AnnuityRate); D / R rounded at rate 0.
double SolveLoanMonths(double loan, double rate, double monthlyRate);
// The nominal rate (0.001 ... 120 %) at which `monthlyRate` repays `loan` in `months`.
double SolveNominalRate(double loan, double monthlyRate, double months);

// The repayment rate x: the part of the yearly payments beyond the interest, in percent
// of the loan per year, at most 100.
double RepaymentRate(double monthlyRate, double loan, double rate);

// The parameter block of EffectiveValue: the duration as whole years and remaining
// months, and the yearly interest part X and repayment part V of the payments, both in
// percent of the nominal loan (the payment per month is (X + V)/12 per 100 of loan).
struct EffectiveBlock {
  int years = 0;
  int months = 0;
  double interestPart = 0.0;   // X
  double repaymentPart = 0.0;  // V
};

// What is left of `amount` (per 100 of loan) at the end of the duration when it earns
// `rate` compounded `periods` times a year and the payments of `block` are taken from
// it. The powers here are repeated multiplication.
double EffectiveValue(const EffectiveBlock& block, double amount, double rate, int periods);

// The yearly effective rate of a loan paid out at `payout` percent with repayment rate
// `repayment`, nominal rate `rate` over `months` (bisection over 0 ... 500 %).
double EffectiveRate(double payout, double repayment, double rate, double months);
// The loan that `monthlyRate` pays off in `months` at nominal rate `rate` when the loan
// is paid out at `payout` percent and costs `effective` per year.
double LoanFromEffective(double payout, double months, double rate, double effective,
                         double monthlyRate);
// The monthly rate of `loan` paid out at `payout` percent over `months` that costs
// `effective` per year (bisection over the nominal rate 0.01 ... 100 %).
double RateFromEffective(double loan, double payout, double months, double effective);

// The nominal rate at which `monthlyRate` on `loan` paid out at `payout` percent costs
// `effective` per year (bisection over 0 ... effective). It stops when the effective rate
// is met within 0.01, or after kNominalHalvings halvings with the last middle, so a
// target the bisection cannot meet still ends.
inline constexpr int kNominalHalvings = 64;
double NominalFromEffective(double loan, double payout, double effective, double monthlyRate);

}  // namespace calculators
