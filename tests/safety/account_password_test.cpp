/*
 * Puts right and wrong passwords through an account's password check and looks at the answer, the
 * boxes and beeps, and what is stored afterwards. An entry goes to TAccountPasswordLogic::Ok,
 * which compares it with the account the logic was built on; a password still stored as plain text
 * is accepted and replaced by its digest. UpgradeAccountPasswords makes the same replacement for a
 * whole collection before it is saved, and AskAccountPassword reaches the logic through a scripted
 * dialog. Expected boxes and dialogs are queued in responder before the call that shows them.
 */
#include "safety/account_password.h"

#include <memory>

#include <gtest/gtest.h>

#include "base/stream_registry.h"
#include "safety/login_messages.h"
#include "safety/password_digest.h"
#include "safety/safety_fixture.h"
#include "store/account.h"
#include "store/account_collection.h"

namespace safety {
namespace {

class AccountPasswordTest : public safetytest::SafetyTest {
protected:
  // The password is stored exactly as given, so non-empty text makes an account with a plain
  // password; tests that want a digest pass empty text and then call SetAccountPassword.
  store::Account SecretAccount(const std::string& password) {
    store::Account account = store::NewAccount(store::AccountKind::Secret);
    account.Name = "Schließfach";
    account.Password = password;
    return account;
  }
  testsupport::ScriptedResponder responder;
};

TEST_F(AccountPasswordTest, ThreeWrongEntriesGiveUp) {
  store::Account account = SecretAccount("");
  ASSERT_TRUE(SetAccountPassword(account, "Tresor"));
  ASSERT_TRUE(IsDigest(account.Password));
  EXPECT_LE(account.Password.size(), store::Account::kPasswordCapacity);
  for (int i = 0; i < 3; ++i) responder.ExpectBox("Falsche Eingabe", "Paßwort ist falsch");
  TAccountPasswordLogic logic(account);
  // There is no trimming and no case folding: a lower-case t or one blank at either end is already
  // wrong. The third miss answers GaveUp and still shows its box and beeps, hence three of each.
  EXPECT_EQ(logic.Ok("tresor", platform::kNoWindow), AccountPasswordResult::StayOpen);
  EXPECT_EQ(logic.Ok(" Tresor", platform::kNoWindow), AccountPasswordResult::StayOpen);
  EXPECT_EQ(logic.Ok("Tresor ", platform::kNoWindow), AccountPasswordResult::GaveUp);
  EXPECT_EQ(beeps.Count(), 3);
  EXPECT_EQ(responder.Shown()[0].icon, platform::BoxIcon::Exclamation);
  EXPECT_TRUE(responder.Shown()[0].taskModal);
}

TEST_F(AccountPasswordTest, RightEntryIsAcceptedAfterAWrongOne) {
  store::Account account = SecretAccount("");
  ASSERT_TRUE(SetAccountPassword(account, "Tresor"));
  responder.ExpectBox("Falsche Eingabe", "Paßwort ist falsch");
  TAccountPasswordLogic logic(account);
  EXPECT_EQ(logic.Ok("Tres0r", platform::kNoWindow), AccountPasswordResult::StayOpen);
  EXPECT_EQ(logic.Ok("Tresor", platform::kNoWindow), AccountPasswordResult::Accepted);
}

TEST_F(AccountPasswordTest, PlainLegacyPasswordIsTakenAndBecomesADigest) {
  store::Account account = SecretAccount("alt 1995");
  TAccountPasswordLogic logic(account);
  EXPECT_EQ(logic.Ok("alt 1995", platform::kNoWindow), AccountPasswordResult::Accepted);
  EXPECT_TRUE(IsDigest(account.Password));
  TAccountPasswordLogic again(account);
  EXPECT_EQ(again.Ok("alt 1995", platform::kNoWindow), AccountPasswordResult::Accepted);
}

TEST_F(AccountPasswordTest, AccountFileIsUpgradedOnSave) {
  base::TScopedTypeRegistration collection(store::AccountCollection::kTypeNumber, [] {
    return std::make_unique<store::AccountCollection>();
  });
  base::TScopedTypeRegistration account(store::Account::kTypeNumber,
                                        [] { return std::make_unique<store::Account>(); });
  store::AccountCollection accounts;
  // Three states go into the file: index 0 without a password, 1 with plain text, 2 with a digest.
  accounts.AddAccount(store::NewAccount(store::AccountKind::Cash));
  accounts.AddAccount(SecretAccount("klartext"));
  store::Account digested = SecretAccount("");
  ASSERT_TRUE(SetAccountPassword(digested, "schon"));
  const std::string digest = digested.Password;
  accounts.AddAccount(digested);

  ASSERT_TRUE(UpgradeAccountPasswords(accounts));
  ASSERT_TRUE(accounts.SaveAccounts());
  store::AccountCollection loaded;
  ASSERT_TRUE(loaded.LoadAccounts());
  // No password must stay no password and not become the digest of an empty text.
  EXPECT_EQ(loaded.At(0)->Password, "");
  EXPECT_TRUE(IsDigest(loaded.At(1)->Password));
  EXPECT_TRUE(AccountPasswordMatches(loaded.At(1)->Password, "klartext"));
  EXPECT_EQ(loaded.At(2)->Password, digest);  // a digest stays as it is
}

TEST_F(AccountPasswordTest, AskAccountPasswordRunsTheDialogForThatAccount) {
  store::AccountCollection accounts;
  accounts.AddAccount(store::NewAccount(store::AccountKind::Cash));
  accounts.AddAccount(SecretAccount("geheim"));
  // AskAccountPassword gets just a number and looks it up in this collection, which is local, so
  // the pointer is taken back at the end of the test.
  SetPasswordAccounts(&accounts);
  std::string shownFor;
  responder.ExpectDialog("KtoPass_Dlg", platform::IDOK, [&](platform::DialogRequest& request) {
    auto& logic = dynamic_cast<AccountPasswordDialogData&>(*request.data).logic;
    shownFor = logic.Target().Name;
    EXPECT_EQ(logic.Ok("geheim", platform::kNoWindow), AccountPasswordResult::Accepted);
  });
  EXPECT_TRUE(AskAccountPassword(1));
  EXPECT_EQ(shownFor, "Schließfach");
  EXPECT_TRUE(IsDigest(accounts.At(1)->Password));
  responder.ExpectDialog("KtoPass_Dlg", platform::IDCANCEL);
  EXPECT_FALSE(AskAccountPassword(1));
  EXPECT_FALSE(AskAccountPassword(7));  // unknown number: a beep, no dialog
  EXPECT_EQ(responder.Shown().size(), 2u);
  EXPECT_EQ(beeps.Count(), 1);
  SetPasswordAccounts(nullptr);
}

}  // namespace
}  // namespace safety
