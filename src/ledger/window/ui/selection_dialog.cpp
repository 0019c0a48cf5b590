#include "ledger/window/ui/selection_dialog.h"

#include "categories/category_picker.h"
#include "ledger/window/ui/selection_date_field.h"
#include "platform/clock.h"
#include "platform/window_messages.h"
#include "safety/account_chooser.h"
#include "safety/login.h"
#include "safety/user_record.h"

namespace ledger::ui {

using namespace ledger::selection_ids;

TKontoAnzDlg::TKontoAnzDlg(QWidget* parent, SelectionDialogData& data)
    : TDialog(parent, ledger::kSelectionResource), m_data(data) {}

void TKontoAnzDlg::SetupDialog() {
  SetCaption(ledger::kSelectionCaption);
  const ledger::SelectionChoice defaults = ledger::DefaultSelection(platform::Today());
  for (const auto& [id, date] : {std::pair{kFrom, defaults.from}, std::pair{kTo, defaults.to}}) {
    if (auto* field = ControlAs<shell::TDateField>(id)) field->SetDate(date);
  }
  CheckRadio(kAllCategories, kOneCategory, kAllCategories);
  CheckRadio(kAllAccounts, kOneAccount, kAllAccounts);
  CheckRadio(kFirstExecution, kExecutionAll, kExecutionAll);
  SetText(kMinAmount, "");
  Check(kOnlyRecurring, false);
  Check(kOnlySplit, false);
}

void TKontoAnzDlg::ChooseCategory() {
  categories::CategoryChoice choice;
  const int result =
      categories::PickCategory(Handle(), categories::PickerMode::kChoice, 0.0, choice);
  TakeCategory(result == platform::IDOK ? choice.Index : 0, choice.Name);
}

bool TKontoAnzDlg::TakeCategory(std::int32_t index, const std::string& name) {
  std::optional<std::string> code;
  if (index != 0 && m_data.categoryCode) code = m_data.categoryCode(index);
  if (!code) {
    m_categoryCode.reset();
    SetText(kOneCategory, "einzelne");
    CheckRadio(kAllCategories, kOneCategory, kAllCategories);
    return false;
  }
  m_categoryCode = code;
  SetText(kOneCategory, name);
  CheckRadio(kAllCategories, kOneCategory, kOneCategory);
  return true;
}

platform::LResult TKontoAnzDlg::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                              platform::LParam lParam) {
  if (message == platform::WM_CATEGORYCHOSEN && lParam != 0) {
    const auto* choice = reinterpret_cast<const categories::CategoryChoice*>(lParam);
    TakeCategory(choice->Index, choice->Name);
    return 0;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

void TKontoAnzDlg::ChooseAccount() {
  int position = 0;
  // Secret accounts are not offered: their bookings stay out of the selection.
  const int result = safety::RunAccountChooser(false, Handle(), position);
  const safety::UserRecord& user = safety::CurrentUserRecord();
  if (result != platform::IDOK || position < 1 || position > user.AccountCount) {
    m_account.reset();
    SetText(kOneAccount, "einzelnes");
    CheckRadio(kAllAccounts, kOneAccount, kAllAccounts);
    return;
  }
  const safety::AccountListEntry& entry = user.AccountList[static_cast<std::size_t>(position - 1)];
  m_account = entry.Number;
  SetText(kOneAccount, entry.Name);
  CheckRadio(kAllAccounts, kOneAccount, kOneAccount);
}

bool TKontoAnzDlg::Command(int id) {
  switch (id) {
    case kAllCategories:
      m_categoryCode.reset();
      SetText(kOneCategory, "einzelne");
      CheckRadio(kAllCategories, kOneCategory, kAllCategories);
      return true;
    case kOneCategory:
      ChooseCategory();
      return true;
    case kAllAccounts:
      m_account.reset();
      SetText(kOneAccount, "einzelnes");
      CheckRadio(kAllAccounts, kOneAccount, kAllAccounts);
      return true;
    case kOneAccount:
      ChooseAccount();
      return true;
    default:
      if (id >= kFirstExecution && id <= kExecutionAll) {
        CheckRadio(kFirstExecution, kExecutionAll, id);
        return true;
      }
      return TDialog::Command(id);
  }
}

bool TKontoAnzDlg::Validate() {
  ledger::SelectionChoice choice;
  if (!ledger::ReadSelectionFields(*this, choice)) return false;
  choice.categoryCode = m_categoryCode;
  choice.account = m_account;
  const int execution = CheckedRadio(kFirstExecution, kExecutionAll);
  if (execution >= kFirstExecution && execution < kExecutionAll) {
    choice.execution = static_cast<std::uint8_t>(execution - kFirstExecution);
  }
  choice.onlyRecurring = IsChecked(kOnlyRecurring);
  choice.onlySplit = IsChecked(kOnlySplit);
  m_data.choice = choice;
  return true;
}

}  // namespace ledger::ui
