#include "recipients/account_number_check.h"

#include <ktoblzcheck.h>

#include <cmath>
#include <memory>
#include <string>

namespace recipients {
namespace {

// The bank data are read once: making a checker reads the whole directory file.
AccountNumberCheck& Checker() {
  static const std::unique_ptr<AccountNumberCheck, void (*)(AccountNumberCheck*)> checker(
      AccountNumberCheck_new(), &AccountNumberCheck_delete);
  return *checker;
}

bool AsDigits(double value, double limit, std::string& digits) {
  if (!(value >= 0.0) || value >= limit || value != std::floor(value)) return false;
  digits = std::to_string(static_cast<long long>(value));
  return true;
}

}  // namespace

AccountCheck CheckAccountNumber(double bankCode, double accountNumber) {
  std::string bank;
  std::string account;
  if (!AsDigits(bankCode, 1e8, bank) || !AsDigits(accountNumber, 1e10, account)) {
    return AccountCheck::kUnknownMethod;
  }
  switch (AccountNumberCheck_check(&Checker(), bank.c_str(), account.c_str())) {
    case AccountNumberCheck::OK:
      return AccountCheck::kPasses;
    case AccountNumberCheck::ERROR:
      return AccountCheck::kFails;
    default:
      return AccountCheck::kUnknownMethod;
  }
}

}  // namespace recipients
