#pragma once

// The fields of the investment dialog "ANLAGEEINTIPPEN" and the credit dialog
// "KREDITEINTIPPEN": shown from their record when the dialog opens (or after an offer of
// the conditions database replaced it), and read back into it by OK with the limits of
// each field. The dialogs only call these.

#include "platform/field_access.h"

namespace calculators {

class Investment;
class Credit;

void ShowInvestmentFields(platform::FieldAccess& fields, const Investment& investment);
// OK: the name, then the four optional values (amount and final amount above 1, rate and
// months above 0). False (record unchanged) when a field is refused.
bool ReadInvestmentFields(platform::FieldAccess& fields, Investment& investment);

void ShowCreditFields(platform::FieldAccess& fields, const Credit& credit);
// OK: every field with the limits of the calculate step, the payout percentage above 1
// and the value date optional. False (record unchanged) when a field is refused.
bool ReadCreditFields(platform::FieldAccess& fields, Credit& credit);

// The values of the costs dialog "KREDITKOSTEN", from the payout, the months, the
// monthly rate and the effective rate of the credit dialog. A value not given counts as
// 0 in the sums.
struct CreditCosts {
  double payout = 0.0;       // A
  double rateSum = 0.0;      // R × n
  double costs = 0.0;        // R × n − A
  double ratio = 0.0;        // R × n / A × 100 (R × n / 0.01 when A is 0)
  double effective = 0.0;    // e
  double monthlyRate = 0.0;  // R
  double months = 0.0;       // n
};
// The labels of the lender and of the values above, in this order: the costs dialog shows
// them and its printout "Kreditkostenberechnung" prints them, so both say the same.
inline constexpr const char* kCostsLenderLabel = "Kreditgeber/Kreditbezeichnung:";
inline constexpr const char* kCostsPayoutLabel = "Zur Verfügung stehender Betrag:";
inline constexpr const char* kCostsRateSumLabel = "Summe der Raten:";
inline constexpr const char* kCostsCostsLabel = "Effektive Kreditkosten:";
inline constexpr const char* kCostsRatioLabel = "Verhältnis Raten zu Betrag:";
inline constexpr const char* kCostsEffectiveLabel = "Effektivzins:";
inline constexpr const char* kCostsMonthlyRateLabel = "Monatliche Rate:";
inline constexpr const char* kCostsMonthsLabel = "Laufzeit in Monaten:";
CreditCosts ComputeCreditCosts(double payout, double months, double monthlyRate, double effective);
// The four values as the credit dialog's fields hold them (unreadable text counts as not
// given, nothing is shown).
CreditCosts CreditCostsFromFields(const platform::FieldAccess& fields);

}  // namespace calculators
