/*
 * Moves investment and credit records to and from dialog fields and works out the credit cost
 * figures. The Show functions write a record into the fields. The Read functions check the fields
 * and hand over a complete record or none. The cost figures take another way: they are computed
 * from the current field texts, where blank or unreadable input counts as zero instead of being
 * refused.
 */
#include "calculators/record_fields.h"

#include <string>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_parser.h"
#include "calculators/calculate_credit.h"
#include "calculators/calculate_investment.h"
#include "calculators/calculator_checks.h"
#include "calculators/credit.h"
#include "calculators/investment.h"
#include "platform/field_readers.h"

namespace calculators {

namespace {

// Shared by ShowCreditFields and ReadCreditFields, so a date that was shown is read back in the
// same format.
constexpr base::DateFormat kValueDateFormat = base::DateFormat::kDayMonthYear;

// Keeps the empty marker, a huge negative number, out of the sums and products of
// ComputeCreditCosts.
double GivenOrZero(double value) {
  return base::IsEmpty(value) ? 0.0 : value;
}

// Reads without a range check, unlike the Read functions; the caller cannot tell a blank field
// from a malformed one, as both give the empty marker.
double FieldNumber(const platform::FieldAccess& fields, int id, int decimals) {
  const std::string text = fields.FieldText(id);
  const base::NumberParse parsed = base::ParseNumber(text, decimals);
  return text.find_first_not_of(' ') == std::string::npos ||
                 parsed.error != base::NumberError::kNone
             ? base::EmptyDouble
             : parsed.value;
}

}  // namespace

void ShowInvestmentFields(platform::FieldAccess& fields, const Investment& investment) {
  fields.SetFieldText(kIdInvestmentName, investment.Name);
  fields.SetFieldText(kIdInvestmentAmount, FieldValueText(investment.Amount, 2));
  fields.SetFieldText(kIdInvestmentRate, FieldValueText(investment.Rate, 2));
  fields.SetFieldText(kIdInvestmentFinal, FieldValueText(investment.FinalAmount, 2));
  fields.SetFieldText(kIdInvestmentMonths, FieldValueText(investment.Months, 0));
}

bool ReadInvestmentFields(platform::FieldAccess& fields, Investment& investment) {
  // Fields are read into a fresh record, so `investment` is unchanged when one of them is refused.
  Investment read;
  // The chain stops at the first refused field, and the fields after it are not read. The order of
  // the conditions is thus the order in which errors come up.
  if (!platform::ReadText(fields, kIdInvestmentName, read.Name, "") ||
      !ReadOptional(fields, kIdInvestmentAmount, read.Amount, 2, AboveOne) ||
      !ReadOptional(fields, kIdInvestmentRate, read.Rate, 2, AboveZero) ||
      !ReadOptional(fields, kIdInvestmentFinal, read.FinalAmount, 2, AboveOne) ||
      !ReadOptional(fields, kIdInvestmentMonths, read.Months, 0, AboveZero)) {
    return false;
  }
  investment.AssignData(read);
  return true;
}

void ShowCreditFields(platform::FieldAccess& fields, const Credit& credit) {
  fields.SetFieldText(kIdCreditLender, credit.Lender);
  fields.SetFieldText(kIdCreditValueDate,
                      base::IsEmpty(credit.ValueDate)
                          ? std::string()
                          : base::FormatDate(credit.ValueDate, kValueDateFormat));
  const std::pair<int, double> values[] = {
      {kIdCreditTotalNeed, credit.TotalNeed},     {kIdCreditOwnShare, credit.OwnShare},
      {kIdCreditLoan, credit.LoanAmount},         {kIdCreditPayout, credit.Payout},
      {kIdCreditPayoutRate, credit.PayoutRate},   {kIdCreditDisagio, credit.Disagio},
      {kIdCreditNominalRate, credit.NominalRate}, {kIdCreditMonths, credit.Months},
      {kIdCreditMonthlyRate, credit.MonthlyRate}, {kIdCreditEffectiveRate, credit.EffectiveRate},
  };
  for (const auto& [id, value] : values) {
    // Months are shown as a whole number, matching the 0 decimals with which ReadCreditFields
    // reads them; the other values have two.
    fields.SetFieldText(id, FieldValueText(value, id == kIdCreditMonths ? 0 : 2));
  }
}

bool ReadCreditFields(platform::FieldAccess& fields, Credit& credit) {
  Credit read;
  // Stops at the first refused field, as in ReadInvestmentFields. The disagio is the one number
  // without a check function, while own share, nominal rate and effective rate may be zero.
  if (!platform::ReadText(fields, kIdCreditLender, read.Lender, "") ||
      !ReadOptional(fields, kIdCreditTotalNeed, read.TotalNeed, 2, AboveOne) ||
      !ReadOptional(fields, kIdCreditOwnShare, read.OwnShare, 2, NotBelowZero) ||
      !ReadOptional(fields, kIdCreditLoan, read.LoanAmount, 2, AboveOne) ||
      !platform::ReadDate(fields, kIdCreditValueDate, read.ValueDate, kValueDateFormat,
                          base::EmptyDate) ||
      !ReadOptional(fields, kIdCreditPayout, read.Payout, 2, AboveOne) ||
      !ReadOptional(fields, kIdCreditPayoutRate, read.PayoutRate, 2, AboveOne) ||
      !ReadOptional(fields, kIdCreditDisagio, read.Disagio, 2, nullptr) ||
      !ReadOptional(fields, kIdCreditNominalRate, read.NominalRate, 2, NotBelowZero) ||
      !ReadOptional(fields, kIdCreditMonths, read.Months, 0, AboveOne) ||
      !ReadOptional(fields, kIdCreditMonthlyRate, read.MonthlyRate, 2, AboveOne) ||
      !ReadOptional(fields, kIdCreditEffectiveRate, read.EffectiveRate, 2, NotBelowZero)) {
    return false;
  }
  // Reached when all fields were accepted; until then the caller's record keeps its old values.
  credit.AssignData(read);
  return true;
}

// Values not given count as zero. A payout of 9500 with 48 monthly rates of 230 gives a rate sum
// of 11040, costs of 1540 and a ratio of 116.21 percent. The effective rate is passed through, not
// computed.
CreditCosts ComputeCreditCosts(double payout, double months, double monthlyRate, double effective) {
  CreditCosts costs;
  costs.payout = GivenOrZero(payout);
  costs.months = GivenOrZero(months);
  costs.monthlyRate = GivenOrZero(monthlyRate);
  costs.effective = GivenOrZero(effective);
  costs.rateSum = costs.monthlyRate * costs.months;
  costs.costs = costs.rateSum - costs.payout;
  // A payout of zero would divide by zero, so the rate sum is divided by 0.01 instead: 11040 gives
  // 1104000, the same as for a payout of 1 DM.
  costs.ratio = costs.payout == 0.0 ? costs.rateSum / 0.01 : costs.rateSum / costs.payout * 100.0;
  return costs;
}

// Uses what stands in the fields now, so the figures need no prior ReadCreditFields and include
// input not yet taken into a record.
CreditCosts CreditCostsFromFields(const platform::FieldAccess& fields) {
  return ComputeCreditCosts(
      FieldNumber(fields, kIdCreditPayout, 2), FieldNumber(fields, kIdCreditMonths, 0),
      FieldNumber(fields, kIdCreditMonthlyRate, 2), FieldNumber(fields, kIdCreditEffectiveRate, 2));
}

}  // namespace calculators
