#pragma once

// The checks of the calculators' optional number fields (platform::NumberCheck): each
// answers true, or shows its message in the "Fehler" box and answers false. They apply
// to given values only; an empty field is "not given" and passes.

#include "platform/field_access.h"

namespace calculators {

inline constexpr const char* kAboveOneText =
    "Wenn Sie hier einen Wert angeben möchten, muß er größer als 1 sein.";
inline constexpr const char* kAboveZeroText =
    "Wenn Sie hier einen Wert angeben möchten, muß er größer als 0 sein.";
inline constexpr const char* kNotBelowZeroText =
    "Wenn Sie hier einen Wert angeben möchten, darf er nicht kleiner als 0 sein.";

bool AboveOne(platform::FieldAccess& fields, double value);      // x > 1
bool AboveZero(platform::FieldAccess& fields, double value);     // x > 0
bool NotBelowZero(platform::FieldAccess& fields, double value);  // x >= 0

// Reads an optional number field: empty gives base::EmptyDouble (not given), a given
// value is parsed with `decimals` and must pass `check`. False when the field was refused
// (the reader or the check has shown why and focused the field).
bool ReadOptional(platform::FieldAccess& fields, int id, double& target, int decimals,
                  bool (*check)(platform::FieldAccess&, double));

// A value as a calculator field shows it: `decimals` decimals with thousands dots, empty
// for a value not given.
std::string FieldValueText(double value, int decimals);

}  // namespace calculators
