#include "calculators/investment_formulas.h"

#include <cmath>

namespace calculators {

namespace {

// Bisection towards `target` on a value that grows with its argument.
template <class Value>
double Bisect(double low, double high, double tolerance, double target, Value value) {
  double middle = 0.0;
  while (high - low > tolerance) {
    middle = (low + high) / 2.0;
    if (value(middle) > target) {
      high = middle;
    } else {
      low = middle;
    }
  }
  return middle;
}

constexpr double kHalfPfennig = 0.005;

}  // namespace

double FinalAmount(double amount, double months, double rate) {
  const double years = std::trunc(months / 12.0);
  const double restMonths = std::fmod(std::trunc(months), 12.0);
  const double compounded = amount * std::exp(years * std::log(1.0 + rate / 100.0));
  return compounded + (restMonths / 12.0) * compounded * (rate / 100.0);
}

double SolveAmount(double months, double rate, double finalAmount) {
  return Bisect(0.5, finalAmount, 0.001, finalAmount,
                [&](double amount) { return FinalAmount(amount, months, rate); });
}

double SolveRate(double amount, double months, double finalAmount) {
  return Bisect(0.0001, 150.0, 0.001, finalAmount,
                [&](double rate) { return FinalAmount(amount, months, rate); });
}

double SolveMonths(double amount, double rate, double finalAmount) {
  // FinalAmount is a step function of the months, and a final amount taken from the field
  // (two decimals) meets a step only within half a pfennig. Counting such a step as
  // reached keeps an exactly reached amount at its month instead of the month after.
  return std::round(Bisect(1.0, 1000.0, 0.5, finalAmount - kHalfPfennig,
                           [&](double months) { return FinalAmount(amount, months, rate); }));
}

}  // namespace calculators
