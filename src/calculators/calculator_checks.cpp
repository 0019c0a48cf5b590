/*
 * Range checks that pass a value silently or refuse it with a message, and the shared way
 * calculator fields are read and shown, with base::EmptyDouble standing for an empty field in both
 * directions.
 */
#include "calculators/calculator_checks.h"

#include <string>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "platform/field_readers.h"
#include "platform/message_boxes.h"

namespace calculators {

namespace {

// Answers false in every case, so a check can be written as condition || Refuse(...) and shows the
// box only when the condition fails.
bool Refuse(platform::FieldAccess& fields, const char* text) {
  platform::ShowErrorBox(fields, text);
  return false;
}

}  // namespace

bool AboveOne(platform::FieldAccess& fields, double value) {
  return value > 1.0 || Refuse(fields, kAboveOneText);
}

bool AboveZero(platform::FieldAccess& fields, double value) {
  return value > 0.0 || Refuse(fields, kAboveZeroText);
}

bool NotBelowZero(platform::FieldAccess& fields, double value) {
  return value >= 0.0 || Refuse(fields, kNotBelowZeroText);
}

bool ReadOptional(platform::FieldAccess& fields, int id, double& target, int decimals,
                  bool (*check)(platform::FieldAccess&, double)) {
  return platform::ReadNumber(fields, id, target, decimals, check, true, base::EmptyDouble);
}

std::string FieldValueText(double value, int decimals) {
  return base::IsEmpty(value) ? std::string() : base::FormatNumber(value, decimals, true);
}

}  // namespace calculators
