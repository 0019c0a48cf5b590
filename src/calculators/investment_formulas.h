#pragma once

// The formulas of the investment calculator. Amounts in DM, rates in percent per year,
// durations in months.

namespace calculators {

// The final amount of `amount` invested for `months` at `rate`: yearly compounding for
// the whole years (the power taken as exp(y × ln(1 + rate/100))), then simple interest
// for the months of the unfinished year. 10000 at 5 % for 18 months: 10762.50.
double FinalAmount(double amount, double months, double rate);

// The one missing value from the other three, by bisection on FinalAmount: each step
// halves the interval towards `finalAmount` and the result is the last middle (0 when the
// interval is already within the tolerance).
//   SolveAmount: amount in 0.5 ... finalAmount, tolerance 0.001
//   SolveRate:   rate in 0.0001 ... 150 %, tolerance 0.001; above 150 % it approaches 150
//   SolveMonths: months in 1 ... 1000, tolerance 0.5, rounded to whole months: the first
//                month whose final amount reaches `finalAmount` (within half a pfennig);
//                1000 when it is not reached within 1000 months
double SolveAmount(double months, double rate, double finalAmount);
double SolveRate(double amount, double months, double finalAmount);
double SolveMonths(double amount, double rate, double finalAmount);

}  // namespace calculators
