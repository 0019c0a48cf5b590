#pragma once

// CalculateInvestment: the "Rechnen" step of the investment dialog. It reads the four
// values from the dialog's fields, derives the one that is missing and writes it into its
// field; what cannot be derived is told in a message box. The investment record itself
// changes only when the dialog's OK stores the fields. kassiopa-cli runs the same step on
// fields given as options.

#include <string>

#include "platform/field_access.h"

namespace calculators {

// The fields of the investment dialog.
inline constexpr int kIdInvestmentName = 201;
inline constexpr int kIdInvestmentAmount = 202;
inline constexpr int kIdInvestmentRate = 203;
inline constexpr int kIdInvestmentFinal = 204;
inline constexpr int kIdInvestmentMonths = 205;

inline constexpr const char* kInvestmentCaption = "Anlagerechner";
inline constexpr const char* kFinalBelowAmountText =
    "Der Wert des Endbetrags liegt unter dem des angelegten Betrags. Das kann nicht sein.";
inline constexpr const char* kMonthsNotConsistentText =
    "Durch die Berechnung der Laufzeit sind die Daten dieser Anlage untereinander nicht mehr "
    "ganz schlüssig. ";
inline constexpr const char* kInvestmentAllGivenText =
    "Es sind alle Werte angegeben. Es kann nichts mehr ausgerechnet werden.";
inline constexpr const char* kInvestmentTooLittleText =
    "Mit den vorliegenden Informationen ist es nicht möglich, die Anlage weiter zu berechnen. "
    "Bitte geben Sie mehr Informationen an.";

struct InvestmentCalculation {
  // False when a field was refused (its message was shown, the focus is on it).
  bool fieldsAccepted = false;
  // Which of amount, rate, final amount, months were given: "1" given, "0" empty.
  std::string pattern;
};

InvestmentCalculation CalculateInvestment(platform::FieldAccess& fields);

}  // namespace calculators
