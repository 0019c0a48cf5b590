/*
 * Asks for the password of a single account in a dialog and keeps the stored value as a digest.
 * AskAccountPassword finds the account and lends a logic object to the dialog, and Ok judges each
 * entry. Digests made here change only the account in memory; nothing here saves the collection.
 */
#include "safety/account_password.h"

#include <optional>
#include <string>

#include "base/beep.h"
#include "safety/login_messages.h"
#include "safety/password_digest.h"
#include "safety/stored_credential.h"

namespace safety {
namespace {
store::AccountCollection* g_accounts = nullptr;
}

AccountPasswordResult TAccountPasswordLogic::Ok(std::string_view typed,
                                                platform::WindowHandle owner) {
  if (AccountPasswordMatches(m_account.Password, typed)) {
    // A plain legacy value turns into its digest now; the next save of the account
    // file writes the digest.
    if (!IsDigest(m_account.Password)) SetAccountPassword(m_account, typed);
    // Also reached when no digest could be made: the plain value then stays and the correct entry
    // still counts.
    return AccountPasswordResult::Accepted;
  }
  base::Beep();
  ShowWrongInput(owner, kAccountPasswordWrongText);
  if (++m_tries >= kAccountPasswordTries) return AccountPasswordResult::GaveUp;
  return AccountPasswordResult::StayOpen;
}

bool SetAccountPassword(store::Account& account, std::string_view password) {
  std::optional<std::string> stored = MakeAccountPasswordStoredForm(password);
  if (!stored) return false;
  account.Password = std::move(*stored);
  return true;
}

bool UpgradeAccountPasswords(store::AccountCollection& accounts) {
  bool allDone = true;
  for (int number = 0; number < accounts.Count(); ++number) {
    store::Account* account = accounts.At(number);
    // Hashing a digest again would make the digest text itself the password; an empty value means
    // there is nothing to convert.
    if (account == nullptr || account->Password.empty() || IsDigest(account->Password)) continue;
    const std::string plain = account->Password;
    if (!SetAccountPassword(*account, plain)) allDone = false;
  }
  accounts.TakeError();
  return allDone;
}

void SetPasswordAccounts(store::AccountCollection* accounts) {
  g_accounts = accounts;
}

bool AskAccountPassword(int number, platform::WindowHandle owner) {
  if (g_accounts == nullptr) {
    base::Beep();
    return false;
  }
  return AskAccountPassword(*g_accounts, number, owner);
}

bool AskAccountPassword(store::AccountCollection& accounts, int number,
                        platform::WindowHandle owner) {
  store::Account* account = accounts.At(number);
  if (account == nullptr) {
    accounts.TakeError();
    base::Beep();
    return false;
  }
  // Logic and data are held by reference and live until this function returns; a new logic starts
  // the tries at 0 for each question.
  TAccountPasswordLogic logic(*account);
  AccountPasswordDialogData data(logic);
  platform::DialogRequest request;
  request.resource = "KtoPass_Dlg";
  request.owner = owner;
  request.data = &data;
  return platform::RunDialog(request) == platform::IDOK;
}

}  // namespace safety
