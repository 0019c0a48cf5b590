#pragma once

// CalculateCredit: the "Rechnen" step of the credit dialog. It reads the credit's values
// from the dialog's fields and derives what it can in passes: the financing (total need,
// own share, payout), the loan quad (loan, payout, payout percentage, disagio) and the
// repayment (nominal rate, duration, monthly rate, effective rate), until a pass derives
// nothing more. Every derived value goes into its field at once, so values derived before
// a logical error stay shown. The messages are the string table's 9701 ... 9708.
// kassiopa-cli runs the same step on fields given as options.

#include <string>

#include "platform/field_access.h"

namespace calculators {

// The fields of the credit dialog.
inline constexpr int kIdCreditTotalNeed = 199;
inline constexpr int kIdCreditOwnShare = 200;
inline constexpr int kIdCreditLender = 201;
inline constexpr int kIdCreditLoan = 202;
inline constexpr int kIdCreditValueDate = 203;
inline constexpr int kIdCreditPayout = 204;
inline constexpr int kIdCreditPayoutRate = 205;
inline constexpr int kIdCreditDisagio = 206;
inline constexpr int kIdCreditNominalRate = 207;
inline constexpr int kIdCreditMonths = 208;
inline constexpr int kIdCreditMonthlyRate = 209;
inline constexpr int kIdCreditEffectiveRate = 210;

// The string table's messages of the credit calculator.
inline constexpr int kMsgQuadInconsistent = 9701;
inline constexpr int kMsgRatesBelowLoan = 9702;
inline constexpr int kMsgCreditNotSaved = 9703;
inline constexpr int kMsgFinancingInconsistent = 9704;
inline constexpr int kMsgCreditNothingGiven = 9705;
inline constexpr int kMsgCreditAllGiven = 9706;
inline constexpr int kMsgCreditTooLittle = 9707;
inline constexpr int kMsgRepaymentInconsistent = 9708;

inline constexpr const char* kCreditCaption = "Kreditrechner";

// The payout percentage the loan amount is found with (step "loan from the effective
// rate") while the payout-percentage field is empty: the whole loan paid out.
inline constexpr double kAssumedPayoutRate = 100.0;

struct CreditCalculation {
  // False when a field was refused (its message was shown, the focus is on it).
  bool fieldsAccepted = false;
  // D, A, s, d, i, n, R, e as entered: "1" given, "0" empty.
  std::string pattern;
  // The message shown at the end or at the step that stopped, 0 for none.
  int message = 0;
  // Passes run.
  int passes = 0;
};

CreditCalculation CalculateCredit(platform::FieldAccess& fields);

}  // namespace calculators
