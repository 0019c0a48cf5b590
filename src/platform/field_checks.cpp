/*
 * Turns the value checks of base into checks a number reader can call through a NumberCheck
 * pointer. ReadNumber runs one after parsing and before the write-back, so a false leaves the
 * typed text in the field. Report shows the message only on failure; neither button of the box
 * changes the answer.
 */
#include "platform/field_checks.h"

#include "base/checks.h"
#include "platform/message_boxes.h"

namespace platform {
namespace {

// ShowErrorBox refocuses the field named by ReadFieldId, so SetReadFieldId must have run first, as
// the readers do.
bool Report(FieldAccess& fields, const base::CheckResult& result) {
  if (result.passed) return true;
  ShowErrorBox(fields, result.message);
  return false;
}

}  // namespace

bool NotNegative(FieldAccess& fields, double value) {
  return Report(fields, base::CheckNotNegative(value));
}
bool Percent(FieldAccess& fields, double value) {
  return Report(fields, base::CheckPercent(value));
}
bool BelowMillion(FieldAccess& fields, double value) {
  return Report(fields, base::CheckBelowMillion(value));
}
bool PositiveBelowMillion(FieldAccess& fields, double value) {
  return Report(fields, base::CheckPositiveBelowMillion(value));
}
bool AtMostTwelve(FieldAccess& fields, double value) {
  return Report(fields, base::CheckAtMostTwelve(value));
}
bool BankCode(FieldAccess& fields, double value) {
  return Report(fields, base::CheckBankCode(value));
}
bool AccountNumber(FieldAccess& fields, double value) {
  return Report(fields, base::CheckAccountNumber(value));
}

}  // namespace platform
