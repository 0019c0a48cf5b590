#pragma once

// The password of a secret account (Account.Password of KONTO.DAT): its check in the
// dialog "KtoPass_Dlg" and the stored form (stored_credential.h). A plain legacy value
// is taken as the password itself; once it has been checked, or whenever
// UpgradeAccountPasswords runs before a save, it becomes a digest.

#include <cstdint>
#include <string_view>

#include "platform/responder.h"
#include "store/account.h"
#include "store/account_collection.h"

namespace safety {

inline constexpr int kAccountPasswordField = 100;
inline constexpr std::int32_t kHelpAccountPasswordDialog = 2051;
// Wrong entries after which the dialog gives up.
inline constexpr int kAccountPasswordTries = 3;

enum class AccountPasswordResult {
  StayOpen,  // wrong: beep and message; try again
  Accepted,  // the dialog ends with OK
  GaveUp,    // the third wrong entry: the dialog ends as cancelled
};

class TAccountPasswordLogic {
public:
  explicit TAccountPasswordLogic(store::Account& account) : m_account(account) {}

  const store::Account& Target() const { return m_account; }
  int Tries() const { return m_tries; }

  // OK with the text of field 100 exactly as typed (not trimmed).
  AccountPasswordResult Ok(std::string_view typed, platform::WindowHandle owner);

private:
  store::Account& m_account;
  int m_tries = 0;
};

struct AccountPasswordDialogData : public platform::DialogData {
  explicit AccountPasswordDialogData(TAccountPasswordLogic& l) : logic(l) {}
  TAccountPasswordLogic& logic;
};

// Sets the account's password: its digest (empty stays empty). False when no digest
// could be made; the account is then unchanged.
bool SetAccountPassword(store::Account& account, std::string_view password);

// Replaces every plain (legacy) account password of the collection by its digest; to be
// run before the collection is saved. Answers false when a digest could not be made (the
// plain value then stays, so nothing is lost).
bool UpgradeAccountPasswords(store::AccountCollection& accounts);

// The collection AskAccountPassword(number) looks the account up in (not owned); the
// start-up sets it to the program's collection.
void SetPasswordAccounts(store::AccountCollection* accounts);

// Runs "KtoPass_Dlg" for account `number`; true when it ended with OK. An unknown
// number beeps and answers false.
bool AskAccountPassword(int number, platform::WindowHandle owner = platform::kNoWindow);
bool AskAccountPassword(store::AccountCollection& accounts, int number,
                        platform::WindowHandle owner = platform::kNoWindow);

}  // namespace safety
