#pragma once

// The rules of the first page of the account description, "KONTO_ALG": the kind and
// availability sections with their enabling rules, the defaults a kind radio sets, and
// the close check with its messages and focus. The page edits the account record in
// place; the dialog only shows what this class tells it and passes the clicks on.

#include <string>
#include <string_view>

#include "ledger/accounts/page_view.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/iban_file.h"

namespace ledger {

class TAccountGeneralPage {
public:
  // `accounts`: the collection the duplicate check looks through (the account itself
  // is recognised by its Number and skipped).
  // `foreign`: the account's foreign IBAN and BIC of IBAN.DAT, shown on opening and
  // replaced by what the page's close takes (empty for a German or no IBAN); nullptr
  // keeps none (a foreign IBAN is then checked but not kept).
  TAccountGeneralPage(store::Account& account, const store::AccountCollection& accounts,
                      store::IbanSideEntry* foreign = nullptr);

  // On opening: the fields, then both sections.
  void Setup(TAccountPageView& view);
  // A kind radio (120 ... 124) was clicked: its defaults, then both sections again.
  void KindClicked(TAccountPageView& view, int radio);
  // An availability radio (130 ... 132) was clicked.
  void AvailabilityClicked(TAccountPageView& view, int radio);
  // The bank-code lookup chose a bank.
  void BankChosen(TAccountPageView& view, std::string_view name, double code);

  // The close check (ok, ">>", "<<"): true when every field passed; the values are then
  // in the record. The first failure has shown its message and focused its field.
  bool Close(TAccountPageView& view);

  // Whether the page offers ">>" (the interest page follows) rather than "ok".
  bool HasNextPage() const;

  const store::Account& Account() const { return m_account; }

private:
  void ShowKind(TAccountPageView& view);
  void ShowAvailability(TAccountPageView& view);
  bool CheckName(TAccountPageView& view, std::string& name);
  bool CheckBankData(TAccountPageView& view, double& accountNo, double& bankCode);
  bool CheckAvailability(TAccountPageView& view);
  bool CheckPassword(TAccountPageView& view);
  bool CheckBalance(TAccountPageView& view);

  store::Account& m_account;
  const store::AccountCollection& m_accounts;
  store::IbanSideEntry* m_foreign;
  std::string m_shownIban;  // what Setup put into the IBAN field
  // The kind the record had when the page chain began: a record that becomes secret
  // needs a password even if it kept an old digest.
  store::AccountKind m_originalKind;
};

// Kinds that carry bank data and conditions ("above Secret").
bool IsBankAccount(store::AccountKind kind);

}  // namespace ledger
