#pragma once

// The account manager "Konto_Wahl" (frame command 106 "&Konten verwalten..."): the list
// of the user's accounts from the account list of the user file, with "Einfügen",
// "Bearbeiten", "Löschen" and "Ende". Adding and changing run the page chain; the store
// steps are the headless ones (ledger/accounts/store.h, ledger/accounts/deletion.h).

#include <cstdint>
#include <functional>
#include <string>

#include "ledger/accounts/store.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"
#include "safety/user_record.h"
#include "store/iban_file.h"

namespace store {
class TDatabase;
class TDbTable;
}  // namespace store

namespace ledger::ui {

// What the page chain's runner ("KONTO_ALG") gets: the record it edits in place.
class AccountPagesData : public platform::DialogData {
public:
  AccountPagesData(store::Account& a, const store::AccountCollection& c, store::TDbTable& k)
      : account(a), accounts(c), kat(k) {}
  store::Account& account;
  const store::AccountCollection& accounts;
  store::TDbTable& kat;
  // The account's foreign IBAN and BIC (IBAN.DAT): shown, and what the first page took.
  store::IbanSideEntry foreign;
};

// A new account through the page chain; on ok it is stored (ledger::StoreNewAccount) and `name`
// is its name. Answers IDOK when it was stored.
int NewAccountDialog(platform::WindowHandle owner, ledger::TAccountData& data, store::TDbTable& kat,
                     std::int32_t& number);
// Account `number` through the page chain; cancel reloads KONTO.DAT, ok stores it.
int EditAccountDialog(platform::WindowHandle owner, ledger::TAccountData& data,
                      store::TDbTable& kat, std::int32_t number);

class TAccountManagerDialog : public qtplatform::TDialog {
public:
  TAccountManagerDialog(QWidget* parent, ledger::TAccountData& data, store::TDbTable& kat);

  bool Command(int id) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void ShowButtons();
  void Insert();
  void Edit();
  void Delete();
  // The list entry of the selected line, nullptr for none.
  const safety::AccountListEntry* Selected() const;
  bool PasswordConfirmed(const safety::AccountListEntry& entry);

  ledger::TAccountData& m_data;
  store::TDbTable& m_kat;
};

// Where the manager finds the program's data; the database is asked for when the command
// runs (it starts after the commands are registered).
struct AccountSources {
  store::AccountCollection* accounts = nullptr;
  store::TransColl* agenda = nullptr;
  std::function<store::TDatabase*()> database;
};

// Runs the manager over `owner` and tells the ledger window to reload afterwards.
int ManageAccounts(platform::WindowHandle owner, const AccountSources& sources);

// Registers the dialog runners (the page chain, the category list) and command 106.
void InstallAccountManagement(AccountSources sources);

}  // namespace ledger::ui
