#include "datexj/learning/tan_list_supply.h"

#include <algorithm>

#include "datexj/tan_file.h"
#include "store/account.h"

namespace datexj {
namespace {

// The TAN files are found by the account's number and bank code alone.
store::Account AccountOf(const TanAccount& account) {
  store::Account a = store::NewAccount(store::AccountKind::Current);
  a.BankCode = account.bankCode;
  a.AccountNo = account.accountNo;
  return a;
}

// A key of the taken TANs: the same TAN text may stand in the lists of two accounts.
std::string TakenKey(const TanAccount& account, const std::string& tan) {
  return AccountTextOf(account.accountNo) + "|" + BankCodeTextOf(account.bankCode) + "|" + tan;
}

}  // namespace

int TTanListSupply::Count(const TanAccount& account) {
  return TanCount(AccountOf(account));
}

std::optional<std::string> TTanListSupply::Take(const TanAccount& account) {
  TakenTan taken;
  if (TakeNextTan(AccountOf(account), taken) != TakeResult::kTaken) return std::nullopt;
  m_taken[TakenKey(account, taken.tan)] = taken;
  return taken.tan;
}

bool TTanListSupply::Spent(const TanAccount& account, const std::string& tan) {
  // Taken means gone from the file already.
  m_taken.erase(TakenKey(account, tan));
  return true;
}

void TTanListSupply::GiveBack(const TanAccount& account, const std::string& tan) {
  const auto it = m_taken.find(TakenKey(account, tan));
  if (it == m_taken.end()) return;
  GiveBackTan(AccountOf(account), it->second);
  m_taken.erase(it);
}

bool TTanListSupply::Holds(const TanAccount& account, const std::string& text) {
  const TanFileSearch found = FindTanFile(AccountOf(account));
  if (found.outcome != TanFileSearch::Outcome::kFound) return false;
  const std::vector<std::string>& tans = found.content.tans;
  return std::find(tans.begin(), tans.end(), text) != tans.end();
}

}  // namespace datexj
