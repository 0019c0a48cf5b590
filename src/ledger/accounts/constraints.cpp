#include "ledger/accounts/constraints.h"

#include <string_view>

#include "base/empty_values.h"
#include "base/periods.h"
#include "ledger/accounts/ids.h"

namespace ledger {
namespace {

bool IsRadioPeriod(int months) {
  return months == 0 || base::PeriodIndex(months) != 0;
}

// A day code as the day radios and the day field make it; EmptyInt only while the period
// is off (the page then shows no day).
bool IsDayCode(int code, int period) {
  if (period == 0 && code == base::EmptyInt) return true;
  return code == base::kFirstDayOfPeriod || code == base::kLastDayOfPeriod ||
         (code >= 1 && code <= kMaxPostingDay);
}

std::string PeriodText(std::string_view what, int months) {
  return std::string(what) + " " + std::to_string(months) +
         " ist nicht möglich: erlaubt sind 0 (keine), 1, 3, 6 und 12 Monate.";
}

}  // namespace

std::optional<ControlledFieldError> CheckControlledFields(const store::Account& a) {
  using store::Account;
  const bool fixedTerm = a.Kind == store::AccountKind::FixedTerm;
  if (fixedTerm ? a.InterestPeriod < 1 : !IsRadioPeriod(a.InterestPeriod)) {
    return ControlledFieldError{
        "InterestPeriod", fixedTerm
                              ? "Die Zinsperiode eines Festgeldkontos muss mindestens 1 Monat sein."
                              : PeriodText("Die Zinsperiode", a.InterestPeriod)};
  }
  if (!IsDayCode(a.InterestDay, a.InterestPeriod)) {
    return ControlledFieldError{"InterestDay", "Der Zinstag " + std::to_string(a.InterestDay) +
                                                   " ist nicht möglich: " + kDayRangeText};
  }
  if (!IsRadioPeriod(a.FeePeriod)) {
    return ControlledFieldError{"FeePeriod", PeriodText("Die Gebührenperiode", a.FeePeriod)};
  }
  if (!IsDayCode(a.FeeDay, a.FeePeriod)) {
    return ControlledFieldError{"FeeDay", "Der Gebührentag " + std::to_string(a.FeeDay) +
                                              " ist nicht möglich: " + kDayRangeText};
  }
  // The free bookings count per month or per fee period; without fees they count for nothing.
  if (a.FeePeriod != 0 && a.FreePeriod != 1 && a.FreePeriod != a.FeePeriod) {
    return ControlledFieldError{"FreePeriod",
                                "Die Freibuchungen gelten je Monat (1) oder je Gebührenperiode (" +
                                    std::to_string(a.FeePeriod) + "), nicht je " +
                                    std::to_string(a.FreePeriod) + " Monate."};
  }
  if (a.Availability > Account::kAvailableRepeated) {
    return ControlledFieldError{"Availability",
                                "Die Verfügbarkeit " + std::to_string(a.Availability) +
                                    " ist nicht möglich: 0 (sofort), 1 (nach dem) oder 2 (am)."};
  }
  return std::nullopt;
}

}  // namespace ledger
