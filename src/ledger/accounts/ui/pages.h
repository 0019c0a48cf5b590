#pragma once

// The account description: the page chain KONTO_ALG -> KONTO_ZNS -> KONTO_GEB over one
// account record. The pages only collect and show; their rules are the headless page
// classes (ledger/account_*_page.h).
//
// Buttons of every page: ">>" runs the page's close check and opens the next page
// modally above it; "<<" runs the close check and returns to the page below; "ok" on an
// upper page closes it with ok, and every page below then runs its close check again and
// closes with ok, so the first page's result is the chain's; Cancel cascades alike.

#include <cstdint>
#include <memory>

#include "ledger/accounts/page_view.h"
#include "qtplatform/dialog.h"
#include "store/account.h"
#include "store/account_collection.h"
#include "store/iban_file.h"

namespace store {
class TDbTable;
}

namespace ledger::ui {

// What a page ends with when "<<" took the user back to the page below.
inline constexpr int kPageBack = 10;

// The page view over a dialog's controls (ids the dialog lacks are skipped).
class TDialogPageView : public ledger::TAccountPageView {
public:
  explicit TDialogPageView(qtplatform::TDialog& dialog) : m_dialog(dialog) {}
  std::string FieldText(int id) const override;
  void SetFieldText(int id, std::string_view text) override;
  void FocusField(int id) override;
  void SelectFieldText(int id, int from, int to) override;
  platform::WindowHandle FieldWindow() const override;
  void EnableControl(int id, bool enabled) override;
  void ShowControl(int id, bool shown) override;
  void CheckControl(int id, bool checked) override;
  bool IsControlChecked(int id) const override;

private:
  qtplatform::TDialog& m_dialog;
};

// One page of the chain.
class TAccountPageDialog : public qtplatform::TDialog {
public:
  TAccountPageDialog(QWidget* parent, const char* resource, std::int32_t helpContext);

  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override { return ClosePage(); }

  ledger::TAccountPageView& View() { return m_view; }
  // The page's rules.
  virtual void SetupPage() = 0;
  virtual bool ClosePage() = 0;
  // A button of the page other than ok, Cancel, "<<" and ">>".
  virtual void Clicked(int id) = 0;
  // The next page, modal above this one; nullptr when the page ends the chain (or its
  // next page is not to be shown).
  virtual std::unique_ptr<qtplatform::TDialog> NextPage() { return nullptr; }

private:
  void GoOn();

  TDialogPageView m_view;
  std::int32_t m_helpContext;
};

// Runs the chain on `account` (edited in place); answers IDOK when the first page closed
// with ok. `accounts`: the duplicate check's collection; `kat`: the category table.
// `foreign`: the account's foreign IBAN and BIC, shown and replaced on ok (nullptr: none).
int RunAccountPages(QWidget* parent, store::Account& account,
                    const store::AccountCollection& accounts, store::TDbTable& kat,
                    store::IbanSideEntry* foreign = nullptr);

// Registers the page resources' runners (none: the pages are run directly) and the
// plain category list used while the category picker is not part of the program.
void RegisterAccountPageDialogs();

}  // namespace ledger::ui
