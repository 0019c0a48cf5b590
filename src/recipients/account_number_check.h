#pragma once

// The check of an account number by the method its bank publishes (the check-digit
// methods of the German bank directory, through libktoblzcheck).

namespace recipients {

enum class AccountCheck {
  kPasses,         // the number passes its bank's method
  kFails,          // the number does not pass it
  kUnknownMethod,  // the bank is not in the directory or its method is not known
};

// `bankCode` 8 digits, `accountNumber` up to 10 digits (both whole numbers as stored in
// ADR and KONTO.DAT). A number that cannot be a German account number at all (more than
// 10 digits, negative) counts as kUnknownMethod: the field check has the say there.
AccountCheck CheckAccountNumber(double bankCode, double accountNumber);

}  // namespace recipients
