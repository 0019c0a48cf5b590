#pragma once

// IBAN (ISO 13616) beside the bank code and account number of the DM-era data: a German
// IBAN is derived as DE, two check digits, the 8-digit bank code and the account number
// padded to 10 digits; the check digits are ISO 7064 MOD 97-10 (98 minus the remainder of
// the number "BBAN + country letters as 10..35 + 00" modulo 97, so that the whole IBAN
// rearranged leaves remainder 1). A typed IBAN is checked for its length (the country's
// registered length where we know it, else 15-34) and its check digits; a foreign IBAN is
// taken when its check digits hold.

#include <optional>
#include <string>
#include <string_view>

namespace payments {

// The IBAN without spaces, in capitals ("DE89 3704 0044 0532 0130 00" -> "DE89370400440532013000").
std::string CompactIban(std::string_view text);
// In groups of four for display.
std::string PrintedIban(std::string_view iban);

// The remainder modulo 97 of the rearranged IBAN (country and check digits moved to the
// end, letters as 10 ... 35); nothing for a character other than A-Z, 0-9.
std::optional<int> IbanRemainder(std::string_view compact);

// The German IBAN of a bank code (8 digits) and account number (up to 10 digits); nothing
// when they do not fit.
std::optional<std::string> GermanIban(double bankCode, double accountNo);

enum class IbanProblem {
  kNone,
  kEmpty,
  kBadCharacter,  // anything but letters, digits and spaces
  kBadCountry,    // the first two characters are not letters
  kBadLength,     // not the country's length (DE: 22)
  kBadCheckDigits,
};
IbanProblem CheckIban(std::string_view text);
// The German message for a problem ("" for kNone).
std::string IbanProblemText(IbanProblem problem);

// Bank code and account number of a German IBAN (the IBAN must pass CheckIban).
struct GermanAccount {
  double bankCode = 0.0;
  double accountNo = 0.0;
};
std::optional<GermanAccount> GermanAccountOf(std::string_view iban);

// A BIC (ISO 9362): 8 or 11 characters, bank code 4 letters, country 2 letters, location
// 2 letters or digits, branch 3 letters or digits.
bool IsValidBic(std::string_view bic);

}  // namespace payments
