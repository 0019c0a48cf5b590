#include "ledger/accounts/general_page.h"

#include <gtest/gtest.h>

#include <string>

#include "base/checks.h"
#include "base/empty_values.h"
#include "ledger/accounts/account_fixture.h"
#include "ledger/accounts/ids.h"
#include "payments/iban.h"
#include "payments/iban_entry.h"
#include "platform/window_messages.h"
#include "safety/password_digest.h"
#include "support/scripted_responder.h"

namespace ledgertest {
namespace {

using ledger::TAccountGeneralPage;
using store::AccountKind;
namespace id = ledger::general_id;
namespace page = ledger::page_id;

class GeneralPageTest : public ::testing::Test {
protected:
  GeneralPageTest() : credentials(testsupport::CheapCredentialSettings()) {
    store::Account cash = store::NewAccount(AccountKind::Cash);
    cash.Name = "Bargeld";
    accounts.AddAccount(cash);
    store::Account giro = store::NewAccount(AccountKind::Current);
    giro.Name = "Giro";
    giro.AccountNo = 4711.0;
    giro.BankCode = 37050198.0;
    giro.BankName = "Sparkasse";
    accounts.AddAccount(giro);
  }

  // A new account of `kind` on an opened page, with a name and a balance typed.
  TAccountGeneralPage& Open(AccountKind kind) {
    account = store::NewAccount(kind);
    page = std::make_unique<TAccountGeneralPage>(account, accounts);
    page->Setup(view);
    view.Type(id::kName, "Neu");
    view.Type(id::kBalance, "100,00");
    return *page;
  }
  void TypeBank(const std::string& number, const std::string& code) {
    view.Type(id::kAccountNo, number);
    view.Type(id::kBankCode, code);
    view.Type(id::kBankName, "Bank");
  }

  safety::ScopedCredentials credentials;
  testsupport::CountingBeeper beeps;
  store::AccountCollection accounts;
  store::Account account;
  std::unique_ptr<TAccountGeneralPage> page;
  MapPageView view;
};

TEST_F(GeneralPageTest, KindSectionShowsWhatEachKindOffers) {
  struct Case {
    AccountKind kind;
    bool bankFields, options, password, next, otherKinds;
  };
  const Case cases[] = {
      {AccountKind::Cash, false, true, false, false, false},
      {AccountKind::Secret, false, false, true, false, true},
      {AccountKind::Current, true, true, false, true, true},
      {AccountKind::Savings, true, true, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    view = MapPageView();
    Open(c.kind);
    EXPECT_TRUE(view.IsControlChecked(id::kKindFirst + static_cast<int>(c.kind)));
    EXPECT_EQ(view.Enabled(id::kAccountNo), c.bankFields);
    EXPECT_EQ(view.Enabled(id::kBankLookup), c.bankFields);
    EXPECT_EQ(view.Shown(id::kDatexJ), c.options);
    EXPECT_EQ(view.Enabled(id::kDatexJ), c.kind == AccountKind::Current);
    EXPECT_EQ(view.Shown(id::kPassword), c.password);
    EXPECT_EQ(view.Shown(page::kNext), c.next);
    EXPECT_EQ(view.Shown(page::kOk), !c.next);
    EXPECT_EQ(view.Enabled(id::kKindSecret), c.otherKinds);
    EXPECT_EQ(view.Enabled(id::kKindFirst), c.kind == AccountKind::Cash);
    // "nach dem" and "am" only for accounts at a bank.
    EXPECT_EQ(view.Enabled(id::kAvailAfter), c.bankFields);
    EXPECT_FALSE(view.Enabled(id::kAfterDate));
  }
}

TEST_F(GeneralPageTest, KindRadiosSetTheirDefaults) {
  Open(AccountKind::Current);
  account.InterestPeriod = 3;
  account.FeePeriod = 3;
  page->KindClicked(view, id::kKindLast);  // "Sparkonto"
  EXPECT_EQ(account.Kind, AccountKind::Savings);
  EXPECT_EQ(account.InterestPeriod, 12);
  EXPECT_EQ(account.FeePeriod, 0);
  EXPECT_FALSE(account.TransferPrint);

  view.Type(id::kAccountNo, "123");
  page->KindClicked(view, id::kKindSecret);
  EXPECT_EQ(account.Kind, AccountKind::Secret);
  EXPECT_EQ(account.InterestPeriod, 0);
  EXPECT_TRUE(base::IsEmpty(account.AccountNo));
  EXPECT_EQ(view.FieldText(id::kAccountNo), "");
  EXPECT_FALSE(view.Shown(page::kNext));

  page->KindClicked(view, id::kKindFixedTerm);
  EXPECT_EQ(account.Availability, store::Account::kAvailableRepeated);
  EXPECT_TRUE(view.IsControlChecked(id::kAvailLast));
  // A fixed-term deposit is always available "am".
  EXPECT_FALSE(view.Enabled(id::kAvailFirst));
  EXPECT_FALSE(view.Enabled(id::kAvailAfter));
  EXPECT_TRUE(view.Enabled(id::kRepeatDate));
  EXPECT_TRUE(view.Enabled(id::kRepeatDays));

  page->KindClicked(view, id::kKindCurrent);
  EXPECT_EQ(account.Availability, store::Account::kAvailableNow);
  EXPECT_TRUE(account.TransferPrint);
  EXPECT_TRUE(view.IsControlChecked(id::kTransferPrint));
}

TEST_F(GeneralPageTest, DuplicateAccountNumberAtTheSameBankIsRefused) {
  testsupport::ScriptedResponder responder;
  Open(AccountKind::Current);
  TypeBank("4711", "37050198");
  responder.ExpectBox(ledger::kErrorCaption, ledger::kDuplicateAccountText);
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), id::kAccountNo);

  // The same number at another bank is another account.
  TypeBank("4711", "37069520");
  EXPECT_TRUE(page->Close(view));
  EXPECT_EQ(account.AccountNo, 4711.0);
  EXPECT_EQ(account.BankCode, 37069520.0);
  EXPECT_EQ(account.BankName, "Bank");
  EXPECT_EQ(account.OpeningBalance, 100.0);

  // The account itself is no duplicate of itself.
  store::Account* giro = accounts.At(1);
  TAccountGeneralPage own(*giro, accounts);
  MapPageView ownView;
  own.Setup(ownView);
  EXPECT_EQ(ownView.FieldText(id::kAccountNo), "4711");
  EXPECT_TRUE(own.Close(ownView));
  EXPECT_TRUE(base::IsEmpty(giro->OpeningBalance));
}

// The IBAN beside account number and bank code: derived on opening, checked on close; a
// German one typed fills both, a foreign one goes to IBAN.DAT's entry of the account.
TEST_F(GeneralPageTest, TheIbanIsShownCheckedAndFillsAccountNumberAndBankCode) {
  testsupport::ScriptedResponder responder;
  {
    store::Account* giro = accounts.At(1);
    store::IbanSideEntry foreign;
    TAccountGeneralPage own(*giro, accounts, &foreign);
    MapPageView ownView;
    own.Setup(ownView);
    EXPECT_EQ(ownView.FieldText(id::kIban), "DE20 3705 0198 0000 0047 11");
    // A new account number with the IBAN left as shown: the number holds.
    ownView.Type(id::kAccountNo, "4712");
    EXPECT_TRUE(own.Close(ownView));
    EXPECT_EQ(giro->AccountNo, 4712.0);
    EXPECT_EQ(giro->BankCode, 37050198.0);
    EXPECT_TRUE(foreign.iban.empty());
  }

  store::IbanSideEntry foreign{"FR1420041010050500013M02606", "PSSTFRPPXXX"};
  account = store::NewAccount(AccountKind::Current);
  page = std::make_unique<TAccountGeneralPage>(account, accounts, &foreign);
  page->Setup(view);
  EXPECT_EQ(view.FieldText(id::kIban), "FR14 2004 1010 0505 0001 3M02 606");
  EXPECT_EQ(view.FieldText(id::kBic), "PSSTFRPPXXX");
  view.Type(id::kName, "Neu");
  view.Type(id::kBalance, "100,00");
  view.Type(id::kBankName, "Commerzbank");

  view.Type(id::kIban, "DE88 3704 0044 0532 0130 00");
  responder.ExpectBox(payments::kIbanEntryCaption,
                      payments::IbanProblemText(payments::IbanProblem::kBadCheckDigits));
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), id::kIban);
  EXPECT_EQ(foreign.iban, "FR1420041010050500013M02606") << "a refused close keeps it";

  view.Type(id::kIban, "de89 3704 0044 0532 0130 00");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.AccountNo, 532013000.0);
  EXPECT_EQ(account.BankCode, 37040044.0);
  EXPECT_EQ(foreign, store::IbanSideEntry{}) << "a German IBAN needs no entry";

  // A foreign IBAN beside the numbers the bank account still needs; it is what the page
  // shows next time, and a bad BIC is refused.
  view.Type(id::kIban, "AT61 1904 3002 3457 3201");
  view.Type(id::kBic, "BKAU");
  responder.ExpectBox(payments::kIbanEntryCaption, payments::kBadBicText);
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), id::kBic);
  view.Type(id::kBic, "bkauatww");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(foreign, (store::IbanSideEntry{"AT611904300234573201", "BKAUATWW"}));
  EXPECT_EQ(account.AccountNo, 532013000.0);
  TAccountGeneralPage again(account, accounts, &foreign);
  MapPageView againView;
  again.Setup(againView);
  EXPECT_EQ(againView.FieldText(id::kIban), "AT61 1904 3002 3457 3201");
  EXPECT_EQ(againView.FieldText(id::kBic), "BKAUATWW");
}

TEST_F(GeneralPageTest, CloseCheckRefusesInItsOrder) {
  struct Case {
    const char* name;
    const char* number;
    const char* code;
    const char* balance;
    const char* caption;
    int focus;
  };
  const Case cases[] = {
      {"", "1", "37050198", "0", "Fehlende Eingabe", id::kName},
      {"1234567890123456789012345678901", "1", "37050198", "0", ledger::kErrorCaption, id::kName},
      {"Konto", "12345678901234", "37050198", "0", ledger::kErrorCaption, id::kAccountNo},
      {"Konto", "1", "1234567", "0", ledger::kErrorCaption, id::kBankCode},
      {"Konto", "1", "37050198", "", "Fehlende Eingabe", id::kBalance},
      {"Konto", "1", "37050198", "1000000", ledger::kErrorCaption, id::kBalance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + c.number + " " + c.code + " " + c.balance);
    testsupport::ScriptedResponder responder;
    responder.Answer(platform::IDOK);
    Open(AccountKind::Current);
    view.Type(id::kName, c.name);
    TypeBank(c.number, c.code);
    view.Type(id::kBalance, c.balance);
    EXPECT_FALSE(page->Close(view));
    EXPECT_EQ(responder.Last().caption, c.caption);
    EXPECT_EQ(view.Focused(), c.focus);
  }
  // 30 characters pass, with umlauts counted as one each.
  Open(AccountKind::Current);
  view.Type(id::kName, "Ärger über Überweisungen ÄÖÜäö");
  TypeBank("1", "37050198");
  EXPECT_TRUE(page->Close(view));
  EXPECT_EQ(account.Name, "Ärger über Überweisungen ÄÖÜäö");
}

TEST_F(GeneralPageTest, BalanceMayBeNegativeOnlyOnACurrentAccount) {
  testsupport::ScriptedResponder responder;
  Open(AccountKind::Current);
  TypeBank("1", "37050198");
  view.Type(id::kBalance, "-1.500,50");
  EXPECT_TRUE(page->Close(view));
  EXPECT_EQ(account.OpeningBalance, -1500.5);

  Open(AccountKind::Savings);
  TypeBank("2", "37050198");
  view.Type(id::kBalance, "-1");
  responder.ExpectBox(ledger::kErrorCaption, "Positiver Wert kleiner als 1.000.000,00 erwartet!");
  EXPECT_FALSE(page->Close(view));
}

TEST_F(GeneralPageTest, FixedTermInterestFollowsItsAvailability) {
  struct Case {
    const char* date;
    const char* days;
    std::int16_t period;
    std::int16_t day;
  };
  const Case cases[] = {
      {"31.01.1995", "90", 3, -2},
      {"15.03.1995", "30", 1, 15},
      {"01.06.1995", "360", 12, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    Open(AccountKind::Current);
    page->KindClicked(view, id::kKindFixedTerm);
    TypeBank("3", "37050198");
    view.Type(id::kRepeatDate, c.date);
    view.Type(id::kRepeatDays, c.days);
    ASSERT_TRUE(page->Close(view));
    EXPECT_EQ(account.Availability, store::Account::kAvailableRepeated);
    EXPECT_EQ(account.AvailMonths, c.period);
    EXPECT_EQ(account.InterestPeriod, c.period);
    EXPECT_EQ(account.InterestDay, c.day);
  }
  testsupport::ScriptedResponder responder;
  view.Type(id::kRepeatDays, "45");
  responder.ExpectBox(ledger::kErrorCaption, ledger::kDaysMultipleText);
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), id::kRepeatDays);
}

TEST_F(GeneralPageTest, SecretAccountNeedsAPasswordAndStoresItsDigest) {
  testsupport::ScriptedResponder responder;
  Open(AccountKind::Current);
  page->KindClicked(view, id::kKindSecret);
  view.Click(id::kKindFirst, id::kKindLast, id::kKindSecret);
  responder.ExpectBox("Fehlende Eingabe", base::MissingInputText());
  EXPECT_FALSE(page->Close(view));
  EXPECT_EQ(view.Focused(), id::kPassword);

  view.Type(id::kPassword, " geheim ");
  ASSERT_TRUE(page->Close(view));
  EXPECT_EQ(account.Kind, AccountKind::Secret);
  EXPECT_TRUE(base::IsEmpty(account.AccountNo));
  EXPECT_TRUE(safety::DigestMatches(account.Password, " geheim "));

  // An existing secret account keeps its digest when the field is left empty.
  const std::string digest = account.Password;
  TAccountGeneralPage again(account, accounts);
  MapPageView againView;
  again.Setup(againView);
  EXPECT_EQ(againView.FieldText(id::kPassword), "");
  againView.Type(id::kBalance, "");
  account.Number = 5;  // stored: the balance is optional now
  EXPECT_TRUE(again.Close(againView));
  EXPECT_EQ(account.Password, digest);
}

}  // namespace
}  // namespace ledgertest
