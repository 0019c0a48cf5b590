#pragma once

#include <cstdint>
#include <string>

#include "base/empty_values.h"

namespace recipients {

// The empty 32-bit key: the line "< unbenannt >" of a selection (no recipient).
inline constexpr std::int32_t kUnnamedKey = base::EmptyLong;

// A payment counterpart as callers exchange it: a recipient of ADR (IsRecipient, Key =
// IDX) or one of the user's own accounts (Key = the account's number). Texts at most 64
// characters. BankCode and AccountNumber are 0 or EmptyDouble when not given.
struct RecipientEntry {
  std::int32_t Key = kUnnamedKey;
  bool IsRecipient = true;
  std::string ShortName;                     // "Kurzname" (an account: its name)
  std::string BankName;                      // "Bank"
  double BankCode = base::EmptyDouble;       // "BLZ"
  double AccountNumber = base::EmptyDouble;  // "Kontonummer"
  std::string Name;                          // "Name/Firma"
  std::string Street;                        // "Straße/Postfach"
  std::string City;                          // "PLZ, Ort"
  std::string Phone;                         // "Telefon"
  std::string Info;                          // "Info"
  // A foreign bank connection (IBAN.DAT): compact IBAN and BIC, empty for none. A German
  // IBAN is never kept here; it follows from BankCode and AccountNumber.
  std::string Iban;
  std::string Bic;

  // IsRecipient 1, empty texts, empty BankCode and AccountNumber, the empty key.
  void Clear() { *this = RecipientEntry(); }
  friend bool operator==(const RecipientEntry&, const RecipientEntry&) = default;
};

// A bank code or account number that was given: neither 0 nor empty.
inline bool IsGiven(double number) {
  return number != 0.0 && !base::IsEmpty(number);
}

// A bank code or account number as its digits; blank when not given.
std::string WholeNumberText(double number);

}  // namespace recipients
