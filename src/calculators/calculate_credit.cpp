#include "calculators/calculate_credit.h"

#include <array>
#include <cmath>

#include "base/empty_values.h"
#include "base/string_table.h"
#include "calculators/calculator_checks.h"
#include "calculators/credit_formulas.h"
#include "platform/responder.h"

namespace calculators {

namespace {

// A rate of 0 is taken as this, so no formula divides by it.
constexpr double kSmallestRate = 0.001;
// Total need, own share and payout may differ by this much (rounding of entered values).
constexpr double kFinancingTolerance = 0.001;
// A quad value may differ from the one its relation gives by this much.
constexpr double kQuadTolerance = 1.8;

bool Known(double value) {
  return !base::IsEmpty(value);
}

// The values of one calculation; a value holding base::EmptyDouble is not known yet.
class CreditState {
public:
  explicit CreditState(platform::FieldAccess& fields) : m_fields(fields) {}

  bool Read() {
    return ReadOptional(m_fields, kIdCreditTotalNeed, total, 2, AboveOne) &&
           ReadOptional(m_fields, kIdCreditOwnShare, own, 2, NotBelowZero) &&
           ReadOptional(m_fields, kIdCreditLoan, loan, 2, AboveOne) &&
           ReadOptional(m_fields, kIdCreditPayout, payout, 2, AboveOne) &&
           ReadOptional(m_fields, kIdCreditPayoutRate, payoutRate, 2, AboveZero) &&
           ReadOptional(m_fields, kIdCreditDisagio, disagio, 2, nullptr) &&
           ReadOptional(m_fields, kIdCreditNominalRate, rate, 2, NotBelowZero) &&
           ReadOptional(m_fields, kIdCreditMonths, months, 0, AboveOne) &&
           ReadOptional(m_fields, kIdCreditMonthlyRate, monthly, 2, AboveOne) &&
           ReadOptional(m_fields, kIdCreditEffectiveRate, effective, 2, NotBelowZero);
  }

  std::string Pattern() const {
    std::string pattern;
    for (double value : {loan, payout, payoutRate, disagio, rate, months, monthly, effective}) {
      pattern += Known(value) ? '1' : '0';
    }
    return pattern;
  }
  bool AllEightKnown() const { return Pattern() == "11111111"; }

  // Sets a derived value, shows it in its field and counts the change.
  void Derive(double& value, int id, double derived) {
    value = derived;
    m_fields.SetFieldText(id, FieldValueText(derived, id == kIdCreditMonths ? 0 : 2));
    m_changed = true;
  }
  void ShowQuad() {
    for (const auto& [value, id] :
         std::array<std::pair<double*, int>, 4>{{{&loan, kIdCreditLoan},
                                                 {&payout, kIdCreditPayout},
                                                 {&payoutRate, kIdCreditPayoutRate},
                                                 {&disagio, kIdCreditDisagio}}}) {
      m_fields.SetFieldText(id, FieldValueText(*value, 2));
    }
  }
  void MarkChanged() { m_changed = true; }
  bool TakeChanged() {
    const bool changed = m_changed;
    m_changed = false;
    return changed;
  }

  double total = base::EmptyDouble;
  double own = base::EmptyDouble;
  double loan = base::EmptyDouble;        // D
  double payout = base::EmptyDouble;      // A
  double payoutRate = base::EmptyDouble;  // s
  double disagio = base::EmptyDouble;     // d
  double rate = base::EmptyDouble;        // i
  double months = base::EmptyDouble;      // n
  double monthly = base::EmptyDouble;     // R
  double effective = base::EmptyDouble;   // e

private:
  platform::FieldAccess& m_fields;
  bool m_changed = false;
};

// Completes D, A, s, d from two or three of them (the first matching row) and answers
// whether the four agree with both relations A = D × s / 100 and d = D − A.
bool CompleteQuad(CreditState& c) {
  double& D = c.loan;
  double& A = c.payout;
  double& s = c.payoutRate;
  double& d = c.disagio;
  const std::string known = c.Pattern().substr(0, 4);
  if (known == "1110") {
    d = D - A;
  } else if (known == "1101") {
    s = A / D * 100.0;
  } else if (known == "1011") {
    A = D - d;
  } else if (known == "0111") {
    D = A + d;
  } else if (known == "1100") {
    s = A / D * 100.0;
    d = D - A;
  } else if (known == "1010") {
    A = D / 100.0 * s;
    d = D - A;
  } else if (known == "0110") {
    D = A / s * 100.0;
    d = D - A;
  } else if (known == "1001") {
    A = D - d;
    s = A / D * 100.0;
  } else if (known == "0101") {
    D = A + d;
    s = A / D * 100.0;
  } else if (known == "0011") {
    // A payout of 100 % leaves no room for a disagio: no loan fits.
    if (s == 100.0) return false;
    D = 100.0 * d / (100.0 - s);
    A = D - d;
  }
  const std::array<std::pair<double, double>, 8> forms = {{
      {d, D * (100.0 - s) / 100.0},
      {d, D - A},
      {s, 100.0 * A / D},
      {s, 100.0 - 100.0 * d / D},
      {A, D - d},
      {A, D * s / 100.0},
      {D, A + d},
      {D, A / (s / 100.0)},
  }};
  for (const auto& [held, related] : forms) {
    // A relation that gives no number (a loan of 0) cannot be met either.
    if (!(std::fabs(held - related) <= kQuadTolerance)) return false;
  }
  return true;
}

int QuadKnownCount(const CreditState& c) {
  int count = 0;
  for (double value : {c.loan, c.payout, c.payoutRate, c.disagio}) count += Known(value) ? 1 : 0;
  return count;
}

// One pass of the calculation; answers the message that stops it, 0 to go on.
int RunPass(CreditState& c, const std::string& entered, bool& warningArmed) {
  // Financing.
  if (Known(c.own) && Known(c.payout) && !Known(c.total)) {
    c.Derive(c.total, kIdCreditTotalNeed, c.own + c.payout);
  }
  if (Known(c.total) && Known(c.payout) && !Known(c.own)) {
    c.Derive(c.own, kIdCreditOwnShare, c.total - c.payout);
  }
  if (Known(c.total) && Known(c.own) && !Known(c.payout)) {
    c.Derive(c.payout, kIdCreditPayout, c.total - c.own);
  }
  if (Known(c.total) && Known(c.own) && Known(c.payout) &&
      std::fabs(c.total - (c.own + c.payout)) > kFinancingTolerance) {
    return kMsgFinancingInconsistent;
  }
  if (entered == "00000000") return kMsgCreditNothingGiven;
  if (entered == "11111111" && Known(c.total) && Known(c.own)) return kMsgCreditAllGiven;

  // The loan from the payments.
  const int quadKnown = QuadKnownCount(c);
  if (!Known(c.loan) && Known(c.rate) && Known(c.months) && Known(c.monthly) && quadKnown <= 1) {
    c.Derive(c.loan, kIdCreditLoan, PresentValue(c.rate, c.monthly, c.months));
  }
  if (!Known(c.loan) && Known(c.payout) && Known(c.rate) && Known(c.months) && Known(c.monthly) &&
      Known(c.effective) && !Known(c.payoutRate) && !Known(c.disagio)) {
    c.Derive(c.loan, kIdCreditLoan,
             LoanFromEffective(kAssumedPayoutRate, c.months, c.rate, c.effective, c.monthly));
  }

  // The loan quad.
  const int quadNow = QuadKnownCount(c);
  if (quadNow == 2 || quadNow == 3) {
    const bool consistent = CompleteQuad(c);
    // Completing makes all four known: a change of the pass either way.
    c.ShowQuad();
    c.MarkChanged();
    if (!consistent) return kMsgQuadInconsistent;
  }

  // The repayment.
  const auto deriveArming = [&](double& value, int id, double derived) {
    c.Derive(value, id, derived);
    if (Known(c.effective)) warningArmed = true;
  };
  if (!Known(c.monthly) && Known(c.loan) && Known(c.rate) && Known(c.months)) {
    deriveArming(c.monthly, kIdCreditMonthlyRate, AnnuityRate(c.rate, c.loan, c.months));
  }
  if (!Known(c.months) && Known(c.loan) && Known(c.rate) && Known(c.monthly)) {
    deriveArming(c.months, kIdCreditMonths, SolveLoanMonths(c.loan, c.rate, c.monthly));
  }
  if (!Known(c.effective) && Known(c.loan) && Known(c.payoutRate) && Known(c.monthly) &&
      Known(c.rate) && Known(c.months)) {
    if (c.monthly * c.months < c.loan) return kMsgRatesBelowLoan;
    c.Derive(
        c.effective, kIdCreditEffectiveRate,
        EffectiveRate(c.payoutRate, RepaymentRate(c.monthly, c.loan, c.rate), c.rate, c.months));
  }
  if (!Known(c.monthly) && Known(c.loan) && Known(c.payoutRate) && Known(c.months) &&
      Known(c.effective) && !Known(c.rate)) {
    deriveArming(c.monthly, kIdCreditMonthlyRate,
                 RateFromEffective(c.loan, c.payoutRate, c.months, c.effective));
  }
  if (!Known(c.rate) && Known(c.loan) && Known(c.monthly) && Known(c.months)) {
    if (c.monthly * c.months < c.loan) return kMsgRatesBelowLoan;
    deriveArming(c.rate, kIdCreditNominalRate, SolveNominalRate(c.loan, c.monthly, c.months));
  }
  if (!Known(c.rate) && Known(c.loan) && Known(c.payoutRate) && Known(c.effective) &&
      Known(c.monthly) && !Known(c.months)) {
    deriveArming(c.rate, kIdCreditNominalRate,
                 NominalFromEffective(c.loan, c.payoutRate, c.effective, c.monthly));
  }
  return 0;
}

}  // namespace

CreditCalculation CalculateCredit(platform::FieldAccess& fields) {
  CreditCalculation result;
  CreditState c(fields);
  if (!c.Read()) return result;
  result.fieldsAccepted = true;
  for (double* value : {&c.rate, &c.effective}) {
    if (*value == 0.0) *value = kSmallestRate;
  }
  result.pattern = c.Pattern();

  bool warningArmed = false;
  int message = 0;
  for (;;) {
    ++result.passes;
    message = RunPass(c, result.pattern, warningArmed);
    if (message != 0) break;
    // Also when all eight are known the passes go on until one changes nothing: the
    // financing step may still fill the total need or the own share from a payout derived
    // in the pass before, and test the three against each other.
    if (!c.TakeChanged()) {
      if (!c.AllEightKnown() || !Known(c.total) || !Known(c.own)) {
        message = kMsgCreditTooLittle;
      } else if (warningArmed) {
        message = kMsgRepaymentInconsistent;
      }
      break;
    }
  }
  if (message != 0) {
    platform::ShowMessageBox(base::StringText(message), kCreditCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                             fields.FieldWindow());
  }
  result.message = message;
  return result;
}

}  // namespace calculators
