#include "ledger/accounts/ui/pages.h"

#include <QAbstractButton>
#include <QLayout>
#include <QPushButton>

#include <algorithm>

#include <string>

#include "datexj/ui/tan_dialogs.h"
#include "ledger/accounts/fee_page.h"
#include "ledger/accounts/general_page.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/interest_page.h"
#include "ledger/accounts/ui/category_list.h"
#include "qtplatform/qt_responder.h"
#include "recipients/bank_lookup.h"
#include "recipients/recipient_dialogs.h"
#include "shell/shell_state.h"

namespace ledger::ui {

// ---------------------------------------------------------------------------------------
// The view over the widgets

std::string TDialogPageView::FieldText(int id) const {
  return m_dialog.HasControl(id) ? m_dialog.Text(id) : std::string();
}
void TDialogPageView::SetFieldText(int id, std::string_view text) {
  if (m_dialog.HasControl(id)) m_dialog.SetText(id, text);
}
void TDialogPageView::FocusField(int id) {
  if (m_dialog.HasControl(id)) m_dialog.Focus(id);
}
void TDialogPageView::SelectFieldText(int id, int from, int to) {
  if (m_dialog.HasControl(id)) m_dialog.SelectText(id, from, to);
}
platform::WindowHandle TDialogPageView::FieldWindow() const {
  return m_dialog.Handle();
}
void TDialogPageView::EnableControl(int id, bool enabled) {
  if (m_dialog.HasControl(id)) m_dialog.Enable(id, enabled);
}
void TDialogPageView::ShowControl(int id, bool shown) {
  if (!m_dialog.HasControl(id)) return;
  m_dialog.Show(id, shown);
  // Of "OK" and ">>" one is shown: that one is the default button, so Enter goes on.
  if (shown && (id == ledger::page_id::kOk || id == ledger::page_id::kNext)) {
    if (auto* button = m_dialog.ControlAs<QPushButton>(id)) button->setDefault(true);
  }
}
void TDialogPageView::CheckControl(int id, bool checked) {
  if (m_dialog.ControlAs<QAbstractButton>(id) != nullptr) m_dialog.Check(id, checked);
}
bool TDialogPageView::IsControlChecked(int id) const {
  return m_dialog.ControlAs<QAbstractButton>(id) != nullptr && m_dialog.IsChecked(id);
}

// ---------------------------------------------------------------------------------------
// The chain

TAccountPageDialog::TAccountPageDialog(QWidget* parent, const char* resource,
                                       std::int32_t helpContext)
    : TDialog(parent, resource), m_view(*this), m_helpContext(helpContext) {}

void TAccountPageDialog::SetupDialog() {
  SetHelpContext(m_helpContext);
  SetupPage();
}

void TAccountPageDialog::GoOn() {
  if (!ClosePage()) return;
  std::unique_ptr<qtplatform::TDialog> next = NextPage();
  if (!next) return;
  const int result = next->Execute();
  next.reset();
  SetHelpContext(m_helpContext);
  if (result == platform::IDOK) {
    // The page above closed with ok: this one checks again and follows, or stays open
    // on the field its check found wrong.
    if (ClosePage()) EndDialog(platform::IDOK);
  } else if (result != kPageBack) {
    EndDialog(platform::IDCANCEL);
  }
}

bool TAccountPageDialog::Command(int id) {
  switch (id) {
    case ledger::page_id::kNext:
      GoOn();
      return true;
    case ledger::page_id::kBack:
      if (ClosePage()) EndDialog(kPageBack);
      return true;
    case platform::IDOK:
    case platform::IDCANCEL:
      return TDialog::Command(id);
    default:
      Clicked(id);
      return true;
  }
}

namespace {

bool Has(const char* resource) {
  return qtplatform::HasDialogRunner(resource);
}

class TFeePageDialog : public TAccountPageDialog {
public:
  TFeePageDialog(QWidget* parent, store::Account& account, store::TDbTable& kat)
      : TAccountPageDialog(parent, ledger::kFeePageResource, ledger::kHelpFeePage),
        m_account(account),
        m_kat(kat),
        m_page(account, kat, !shell::State().simulationMode) {}

protected:
  void SetupPage() override { m_page.Setup(View()); }
  bool ClosePage() override { return m_page.Close(View()); }
  void Clicked(int id) override {
    if (id == ledger::fee_id::kCategory) {
      std::int32_t index = 0;
      if (ChooseAccountCategory(Handle(), m_kat, index)) m_page.CategoryChosen(View(), index);
      return;
    }
    m_page.ButtonClicked(View(), id);
  }
  // The account's TAN list (datexj/ui/tan_dialogs.h).
  std::unique_ptr<qtplatform::TDialog> NextPage() override {
    if (!m_page.HasNextPage()) return nullptr;
    return datexj::ui::MakeTanListDialog(this, m_account);
  }

private:
  store::Account& m_account;
  store::TDbTable& m_kat;
  ledger::TAccountFeePage m_page;
};

class TInterestPageDialog : public TAccountPageDialog {
public:
  TInterestPageDialog(QWidget* parent, store::Account& account, store::TDbTable& kat)
      : TAccountPageDialog(parent, ledger::kInterestPageResource, ledger::kHelpInterestPage),
        m_account(account),
        m_kat(kat),
        m_page(account, kat) {}

protected:
  void SetupPage() override { m_page.Setup(View()); }
  bool ClosePage() override { return m_page.Close(View()); }
  void Clicked(int id) override {
    if (id == ledger::interest_id::kDebitCategory || id == ledger::interest_id::kCreditCategory) {
      std::int32_t index = 0;
      if (ChooseAccountCategory(Handle(), m_kat, index)) m_page.CategoryChosen(View(), id, index);
      return;
    }
    m_page.RadioClicked(View(), id);
  }
  std::unique_ptr<qtplatform::TDialog> NextPage() override {
    if (!m_page.HasNextPage()) return nullptr;
    return std::make_unique<TFeePageDialog>(this, m_account, m_kat);
  }

private:
  store::Account& m_account;
  store::TDbTable& m_kat;
  ledger::TAccountInterestPage m_page;
};

class TGeneralPageDialog : public TAccountPageDialog {
public:
  TGeneralPageDialog(QWidget* parent, store::Account& account,
                     const store::AccountCollection& accounts, store::TDbTable& kat,
                     store::IbanSideEntry* foreign)
      : TAccountPageDialog(parent, ledger::kGeneralPageResource, ledger::kHelpGeneralPage),
        m_account(account),
        m_kat(kat),
        m_page(account, accounts, foreign) {}

protected:
  void SetupPage() override {
    // The first page has nothing below it to go back to.
    Hide(ledger::page_id::kBack);
    m_setupHeight = height();
    m_page.Setup(View());
    ShowLookup();
  }
  bool ClosePage() override { return m_page.Close(View()); }
  void Clicked(int id) override {
    namespace g = ledger::general_id;
    if (id >= g::kKindFirst && id <= g::kKindLast) {
      m_page.KindClicked(View(), id);
      FitHeight();
    } else if (id >= g::kAvailFirst && id <= g::kAvailLast) {
      m_page.AvailabilityClicked(View(), id);
    } else if (id == g::kBankLookup) {
      recipients::BankChoice choice;
      if (recipients::LookUpBankCode(Handle(), choice) && choice.code != 0.0) {
        m_page.BankChosen(View(), choice.name, choice.code);
      }
    }
    ShowLookup();
  }
  std::unique_ptr<qtplatform::TDialog> NextPage() override {
    if (!m_page.HasNextPage()) return nullptr;
    return std::make_unique<TInterestPageDialog>(this, m_account, m_kat);
  }

private:
  // The password row of a secret account makes the page grow; another kind hides the row
  // again, and the page shrinks back, never below its own height.
  void FitHeight() {
    if (layout() == nullptr) return;
    layout()->activate();
    resize(width(), std::max(m_setupHeight, minimumSizeHint().height()));
  }

  // "Daten" needs the bank-code lookup, which the program may not have yet.
  void ShowLookup() {
    if (!Has(recipients::kLookupResource)) Disable(ledger::general_id::kBankLookup);
  }

  store::Account& m_account;
  store::TDbTable& m_kat;
  ledger::TAccountGeneralPage m_page;
  int m_setupHeight = 0;
};

}  // namespace

int RunAccountPages(QWidget* parent, store::Account& account,
                    const store::AccountCollection& accounts, store::TDbTable& kat,
                    store::IbanSideEntry* foreign) {
  TGeneralPageDialog first(parent, account, accounts, kat, foreign);
  const int result = first.Execute();
  return result == platform::IDOK ? platform::IDOK : platform::IDCANCEL;
}

void RegisterAccountPageDialogs() {
  RegisterCategoryListDialog();
}

}  // namespace ledger::ui
