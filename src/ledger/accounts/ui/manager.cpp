#include "ledger/accounts/ui/manager.h"

#include <QWidget>

#include <string>

#include "base/beep.h"
#include "ledger/accounts/deletion.h"
#include "ledger/accounts/ids.h"
#include "ledger/accounts/list.h"
#include "ledger/accounts/ui/pages.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_boxes.h"
#include "platform/message_layer.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "qtplatform/window_base.h"
#include "safety/account_password.h"
#include "safety/user_record.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/shell_state.h"
#include "store/booking_store.h"
#include "store/database.h"

namespace ledger::ui {

namespace {

namespace id = ledger::manager_id;

// `foreign`: in, the account's entry of IBAN.DAT; out, what the general page took.
int RunPages(platform::WindowHandle owner, store::Account& account,
             const store::AccountCollection& accounts, store::TDbTable& kat,
             store::IbanSideEntry& foreign) {
  AccountPagesData pages(account, accounts, kat);
  pages.foreign = foreign;
  platform::DialogRequest request;
  request.resource = ledger::kGeneralPageResource;
  request.owner = owner;
  request.data = &pages;
  const int result = platform::RunDialog(request);
  foreign = pages.foreign;
  return result;
}

void ReportFailure(platform::WindowHandle owner, const ledger::AccountStoreReport& report) {
  if (report.stored) return;
  platform::ShowMessageBox(report.errorText, ledger::kErrorCaption, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, owner);
}

}  // namespace

int NewAccountDialog(platform::WindowHandle owner, ledger::TAccountData& data, store::TDbTable& kat,
                     std::int32_t& number) {
  store::Account account = store::NewAccount(store::AccountKind::Current);
  store::IbanSideEntry foreign;
  if (RunPages(owner, account, data.accounts, kat, foreign) != platform::IDOK)
    return platform::IDCANCEL;
  platform::WaitCursor wait;
  const ledger::AccountStoreReport report =
      ledger::StoreNewAccount(data, std::move(account), &foreign);
  ReportFailure(owner, report);
  if (!report.stored) return platform::IDCANCEL;
  number = report.number;
  return platform::IDOK;
}

int EditAccountDialog(platform::WindowHandle owner, ledger::TAccountData& data,
                      store::TDbTable& kat, std::int32_t number) {
  store::Account* account = data.accounts.At(number);
  if (account == nullptr) {
    data.accounts.TakeError();
    base::Beep();
    return platform::IDCANCEL;
  }
  store::IbanSideEntry foreign;
  {
    store::TIbanDirectory directory;
    store::LoadIbanDirectory(directory);
    if (const store::IbanSideEntry* stored = directory.Find(store::IbanOwner::kAccount, number))
      foreign = *stored;
  }
  if (RunPages(owner, *account, data.accounts, kat, foreign) != platform::IDOK) {
    // The pages edited the live record: what KONTO.DAT holds undoes every page.
    ledger::CancelAccountEdit(data.accounts);
    return platform::IDCANCEL;
  }
  platform::WaitCursor wait;
  const ledger::AccountStoreReport report = ledger::StoreChangedAccount(data, number, &foreign);
  ReportFailure(owner, report);
  return report.stored ? platform::IDOK : platform::IDCANCEL;
}

TAccountManagerDialog::TAccountManagerDialog(QWidget* parent, ledger::TAccountData& data,
                                             store::TDbTable& kat)
    : TDialog(parent, ledger::kManagerResource), m_data(data), m_kat(kat) {
  SetHelpContext(ledger::kHelpManager);
}

void TAccountManagerDialog::SetupDialog() {
  ResetContent(id::kList);
  if (m_data.userRecord != nullptr) {
    for (const safety::AccountListEntry& entry : m_data.userRecord->UsedAccounts()) {
      AddString(id::kList, entry.Name);
    }
  }
  SetCurSel(id::kList, -1);
  ShowButtons();
}

const safety::AccountListEntry* TAccountManagerDialog::Selected() const {
  const int line = CurSel(id::kList);
  if (m_data.userRecord == nullptr || line < 0 || line >= m_data.userRecord->AccountCount) {
    return nullptr;
  }
  return &m_data.userRecord->AccountList[static_cast<std::size_t>(line)];
}

void TAccountManagerDialog::ShowButtons() {
  Enable(id::kInsert,
         m_data.userRecord != nullptr && ledger::CanAddAccountListEntry(*m_data.userRecord));
  const safety::AccountListEntry* entry = Selected();
  Enable(id::kEdit, entry != nullptr);
  const store::Account* account = entry != nullptr ? m_data.accounts.At(entry->Number) : nullptr;
  m_data.accounts.TakeError();
  // The cash account is the one account that is never deleted.
  Enable(id::kDelete, account != nullptr && account->Kind != store::AccountKind::Cash);
}

void TAccountManagerDialog::ControlNotify(int control, qtplatform::ControlEvent event) {
  if (control != id::kList) {
    TDialog::ControlNotify(control, event);
    return;
  }
  if (event == qtplatform::ControlEvent::SelectionChanged) {
    ShowButtons();
  } else if (event == qtplatform::ControlEvent::DoubleClicked) {
    Edit();
  }
}

bool TAccountManagerDialog::Command(int control) {
  switch (control) {
    case id::kInsert:
      Insert();
      return true;
    case id::kEdit:
      Edit();
      return true;
    case id::kDelete:
      Delete();
      return true;
    case id::kEnd:
      EndDialog(platform::IDOK);
      return true;
    default:
      return TDialog::Command(control);
  }
}

bool TAccountManagerDialog::PasswordConfirmed(const safety::AccountListEntry& entry) {
  return !entry.Secret || safety::AskAccountPassword(m_data.accounts, entry.Number, Handle());
}

void TAccountManagerDialog::Insert() {
  if (m_data.userRecord == nullptr || !ledger::CanAddAccountListEntry(*m_data.userRecord)) return;
  std::int32_t number = 0;
  if (NewAccountDialog(Handle(), m_data, m_kat, number) != platform::IDOK) return;
  const int position = ledger::FindAccountListEntry(*m_data.userRecord, number);
  if (position < 0) {
    base::Beep();
    return;
  }
  const int line = AddString(id::kList, m_data.userRecord->AccountList[position].Name);
  SetCurSel(id::kList, line);
  ShowButtons();
}

void TAccountManagerDialog::Edit() {
  const safety::AccountListEntry* entry = Selected();
  if (entry == nullptr || !PasswordConfirmed(*entry)) return;
  const int line = CurSel(id::kList);
  const std::int32_t number = entry->Number;
  if (EditAccountDialog(Handle(), m_data, m_kat, number) != platform::IDOK) return;
  const int position = ledger::FindAccountListEntry(*m_data.userRecord, number);
  if (position < 0) return;
  DeleteString(id::kList, line);
  InsertString(id::kList, line, m_data.userRecord->AccountList[position].Name);
  SetCurSel(id::kList, line);
  ShowButtons();
}

void TAccountManagerDialog::Delete() {
  const safety::AccountListEntry* entry = Selected();
  if (entry == nullptr || !PasswordConfirmed(*entry)) return;
  const int line = CurSel(id::kList);
  ledger::AccountStoreReport report;
  // The ledger window must not show or touch the bookings while they go.
  const platform::WindowHandle ledgerWindow = shell::State().activeLedgerWindow;
  QWidget* ledgerWidget = qtplatform::TWindowBase::WidgetOf(ledgerWindow);
  const bool ledgerShown = ledgerWidget != nullptr && ledgerWidget->isVisible();
  if (ledgerWidget != nullptr) {
    ledgerWidget->setEnabled(false);
    ledgerWidget->hide();
  }
  const int result = ledger::DeleteAccount(m_data, entry->Number, Handle(), &report);
  if (ledgerWidget != nullptr) {
    if (ledgerShown) ledgerWidget->show();
    ledgerWidget->setEnabled(true);
  }
  if (result != ledger::kAccountDeleted) {
    ReportFailure(Handle(), report);
    return;
  }
  DeleteString(id::kList, line);
  SetCurSel(id::kList, -1);
  ShowButtons();
  if (ledgerWindow != platform::kNoWindow) {
    platform::SendMessage(ledgerWindow, platform::WM_LEDGERRELOAD);
  }
}

int ManageAccounts(platform::WindowHandle owner, const AccountSources& sources) {
  store::TDatabase* database = sources.database ? sources.database() : nullptr;
  auto* buch =
      database != nullptr ? dynamic_cast<store::TBookingStore*>(&database->Buch()) : nullptr;
  if (sources.accounts == nullptr || sources.agenda == nullptr || buch == nullptr) {
    base::Beep();
    return platform::IDCANCEL;
  }
  ledger::TAccountData data{*sources.accounts, *sources.agenda, *buch, database->Frist(),
                            platform::Today(), nullptr,         {}};
  ledger::UseProgramUserFile(data);
  int result = platform::IDCANCEL;
  {
    std::unique_ptr<TAccountManagerDialog> dialog;
    {
      platform::WaitCursor wait;
      dialog = std::make_unique<TAccountManagerDialog>(qtplatform::OwnerWidget(owner), data,
                                                       database->Kat());
    }
    result = dialog->Execute();
  }
  const platform::WindowHandle ledger = shell::State().activeLedgerWindow;
  if (ledger != platform::kNoWindow) platform::SendMessage(ledger, platform::WM_LEDGERRELOAD);
  return result;
}

void InstallAccountManagement(AccountSources sources) {
  RegisterAccountPageDialogs();
  qtplatform::RegisterDialogRunner(ledger::kGeneralPageResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* pages = dynamic_cast<AccountPagesData*>(request.data);
                                     if (pages == nullptr) return -1;
                                     return RunAccountPages(parent, pages->account, pages->accounts,
                                                            pages->kat, &pages->foreign);
                                   });
  shell::RegisterCommand(shell::kCmdAccounts,
                         [sources] { return ManageAccounts(platform::FrameWindow(), sources); });
}

}  // namespace ledger::ui
