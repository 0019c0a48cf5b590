#include "payments/iban.h"

#include <cstdio>
#include <cstring>

#include "payments/dtaus_file.h"

namespace payments {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsUpper(char c) {
  return c >= 'A' && c <= 'Z';
}

// The registered IBAN lengths of the SEPA countries (ISO 13616 registry); another
// country's IBAN is taken at any length of 15 ... 34.
struct CountryLength {
  const char* country;
  std::size_t length;
};
constexpr CountryLength kLengths[] = {
    {"AD", 24}, {"AT", 20}, {"BE", 16}, {"BG", 22}, {"CH", 21}, {"CY", 28}, {"CZ", 24}, {"DE", 22},
    {"DK", 18}, {"EE", 20}, {"ES", 24}, {"FI", 18}, {"FR", 27}, {"GB", 22}, {"GI", 23}, {"GR", 27},
    {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IS", 26}, {"IT", 27}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"MC", 27}, {"MT", 31}, {"NL", 18}, {"NO", 15}, {"PL", 28}, {"PT", 25}, {"RO", 24},
    {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"VA", 22},
};

bool LengthFits(std::string_view compact) {
  for (const CountryLength& entry : kLengths)
    if (compact.substr(0, 2) == entry.country) return compact.size() == entry.length;
  return compact.size() >= 15 && compact.size() <= 34;
}

}  // namespace

std::string CompactIban(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == ' ') continue;
    out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
  return out;
}

std::string PrintedIban(std::string_view iban) {
  std::string out;
  for (std::size_t i = 0; i < iban.size(); ++i) {
    if (i > 0 && i % 4 == 0) out.push_back(' ');
    out.push_back(iban[i]);
  }
  return out;
}

std::optional<int> IbanRemainder(std::string_view compact) {
  if (compact.size() < 4) return std::nullopt;
  int remainder = 0;
  auto feed = [&](char c) -> bool {
    if (IsDigit(c)) {
      remainder = (remainder * 10 + (c - '0')) % 97;
    } else if (IsUpper(c)) {
      remainder = (remainder * 100 + (c - 'A' + 10)) % 97;
    } else {
      return false;
    }
    return true;
  };
  for (char c : compact.substr(4))
    if (!feed(c)) return std::nullopt;
  for (char c : compact.substr(0, 4))
    if (!feed(c)) return std::nullopt;
  return remainder;
}

std::optional<std::string> GermanIban(double bankCode, double accountNo) {
  const std::string bank = WholeDigits(bankCode);
  const std::string account = WholeDigits(accountNo);
  if (bank.size() != 8 || bank[0] == '0' || account.empty() || account.size() > 10 ||
      account.find_first_not_of('0') == std::string::npos)
    return std::nullopt;
  const std::string bban = bank + std::string(10 - account.size(), '0') + account;
  const std::optional<int> remainder = IbanRemainder("DE00" + bban);
  if (!remainder) return std::nullopt;
  char check[16];
  std::snprintf(check, sizeof check, "%02d", 98 - *remainder);
  return "DE" + std::string(check) + bban;
}

IbanProblem CheckIban(std::string_view text) {
  const std::string compact = CompactIban(text);
  if (compact.empty()) return IbanProblem::kEmpty;
  for (char c : compact)
    if (!IsDigit(c) && !IsUpper(c)) return IbanProblem::kBadCharacter;
  if (compact.size() < 2 || !IsUpper(compact[0]) || !IsUpper(compact[1]))
    return IbanProblem::kBadCountry;
  if (!LengthFits(compact)) return IbanProblem::kBadLength;
  if (!IsDigit(compact[2]) || !IsDigit(compact[3]) || IbanRemainder(compact) != 1)
    return IbanProblem::kBadCheckDigits;
  if (compact.starts_with("DE"))
    for (char c : compact.substr(4))
      if (!IsDigit(c)) return IbanProblem::kBadCharacter;
  return IbanProblem::kNone;
}

std::string IbanProblemText(IbanProblem problem) {
  switch (problem) {
    case IbanProblem::kNone:
      return {};
    case IbanProblem::kEmpty:
      return "Bitte geben Sie eine IBAN ein.";
    case IbanProblem::kBadCharacter:
      return "Die IBAN enthält ein ungültiges Zeichen (erlaubt: Buchstaben und Ziffern, in "
             "einer deutschen IBAN nach dem Länderkennzeichen nur Ziffern).";
    case IbanProblem::kBadCountry:
      return "Die IBAN beginnt nicht mit einem Länderkennzeichen aus zwei Buchstaben.";
    case IbanProblem::kBadLength:
      return "Die IBAN hat nicht die richtige Länge (eine deutsche IBAN hat 22 Zeichen).";
    case IbanProblem::kBadCheckDigits:
      return "Die Prüfziffern der IBAN stimmen nicht. Bitte prüfen Sie die Eingabe.";
  }
  return {};
}

std::optional<GermanAccount> GermanAccountOf(std::string_view iban) {
  const std::string compact = CompactIban(iban);
  if (CheckIban(compact) != IbanProblem::kNone || !compact.starts_with("DE")) return std::nullopt;
  GermanAccount account;
  account.bankCode = std::stod(compact.substr(4, 8));
  account.accountNo = std::stod(compact.substr(12, 10));
  return account;
}

bool IsValidBic(std::string_view bic) {
  if (bic.size() != 8 && bic.size() != 11) return false;
  for (std::size_t i = 0; i < bic.size(); ++i) {
    const char c = bic[i];
    if (i < 6 ? !IsUpper(c) : !(IsUpper(c) || IsDigit(c))) return false;
  }
  return true;
}

}  // namespace payments
