#include "ledger/bookings/ui/dialog.h"

#include <QLineEdit>

#include <optional>
#include <string>

#include "categories/category_choice.h"
#include "categories/category_picker.h"
#include "ledger/bookings/category.h"
#include "ledger/bookings/commands.h"
#include "ledger/bookings/recipient.h"
#include "ledger/bookings/storing.h"
#include "ledger/bookings/ui/deadline_dialog.h"
#include "ledger/bookings/ui/dialog_p.h"
#include "platform/field_checks.h"
#include "platform/field_readers.h"
#include "platform/responder.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "recipients/recipient_dialogs.h"

namespace ledger::ui {

using detail::AccountOf;
using detail::StoredOrTold;
using detail::Trim;

namespace id = booking_id;

TBookingDialog::TBookingDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                               const store::TBuchRecord* booking, bool copy)
    : TDialog(parent, kBookingResource),
      m_context(context),
      m_form(account, AccountOf(context, account), booking, copy) {
  SetHelpContext(kBookingHelpContext);
  m_form.Load(context);
}

void TBookingDialog::SetupDialog() {
  SetCaption(m_form.Caption());
  for (const auto& [control, text] : m_form.InitialTexts()) SetText(control, text);
  CheckRadio(id::kExpense, id::kTransfer, id::kExpense + static_cast<int>(m_form.Type()));
  CheckRadio(id::kManual, id::kTransferPrint, id::kManual + static_cast<int>(m_form.Action()));
  Check(id::kRecurring, m_form.Recurring());
  ShowSplitList();
  ShowStates();
  m_shownCategory = Trim(Text(id::kCategoryText));
  m_shownRecipient = Trim(Text(id::kRecipientText));
}

void TBookingDialog::ShowStates() {
  for (const auto& [control, enabled] : m_form.EnabledControls()) {
    if (HasControl(control)) Enable(control, enabled);
  }
  // Without their dialogs the typed fields stand in for the picker and the chooser, and
  // the checks send the focus there.
  const bool picker = qtplatform::HasDialogRunner(categories::kPickerResource);
  const bool chooser = qtplatform::HasDialogRunner(recipients::kListResource);
  if (!picker) Disable(id::kCategoryButton);
  if (!chooser) Disable(id::kRecipientButton);
  m_form.SetCategoryFocus(picker ? id::kCategoryButton : id::kCategoryText);
  m_form.SetRecipientFocus(chooser ? id::kRecipientButton : id::kRecipientText);
  // With the picker and the chooser the fields only show what was chosen.
  if (auto* category = ControlAs<QLineEdit>(id::kCategoryText)) category->setReadOnly(picker);
  if (auto* recipient = ControlAs<QLineEdit>(id::kRecipientText)) recipient->setReadOnly(chooser);
}

void TBookingDialog::ShowSplitList() {
  ResetContent(id::kSplitList);
  for (const std::string& line : m_form.ListLines()) AddString(id::kSplitList, line);
}

bool TBookingDialog::Command(int control) {
  switch (control) {
    case id::kExpense:
    case id::kIncome:
    case id::kTransfer:
      m_form.SetType(static_cast<AmountType>(control - id::kExpense));
      CheckRadio(id::kManual, id::kTransferPrint, id::kManual);
      ShowStates();
      return true;
    case id::kManual:
    case id::kDatexJ:
    case id::kDiskClearing:
    case id::kTransferPrint:
      m_form.SetAction(static_cast<Execution>(control - id::kManual));
      return true;
    case id::kRecurring:
      m_form.SetRecurring(IsChecked(id::kRecurring));
      ShowStates();
      return true;
    case id::kCategoryButton:
      ChooseCategory();
      return true;
    case id::kRecipientButton:
      ChooseRecipient();
      return true;
    case id::kDeadlinesButton: {
      DeadlineDialogData data;
      data.deadlines = m_form.Deadlines();
      platform::DialogRequest request;
      request.resource = kDeadlineResource;
      request.owner = Handle();
      request.data = &data;
      if (platform::RunDialog(request) == platform::IDOK) {
        m_form.SetDeadlines(data.deadlines);
        SetText(id::kDeadlinesText, m_form.DeadlinesText());
      }
      return true;
    }
    default:
      return TDialog::Command(control);
  }
}

void TBookingDialog::ChooseCategory() {
  // The picker splits the amount: it must be valid first.
  double amount = 0.0;
  if (!platform::ReadNumber(*this, id::kAmount, amount, 2, &platform::PositiveBelowMillion, true)) {
    return;
  }
  bool replace = false;
  if (m_form.NeedsOverwriteQuestion()) {
    replace =
        platform::ShowMessageBox(kOverwriteQuestion, kOverwriteCaption, platform::BoxIcon::Question,
                                 platform::BoxButtons::OkCancel, Handle()) == platform::IDOK;
  }
  m_form.BeginCategoryChoice(replace);
  categories::CategoryChoice choice;
  categories::PickCategory(Handle(), categories::PickerMode::kSplit, amount, choice);
}

platform::LResult TBookingDialog::HandleMessage(platform::MessageId message,
                                                platform::WParam wParam, platform::LParam lParam) {
  if (message != platform::WM_CATEGORYCHOSEN)
    return TDialog::HandleMessage(message, wParam, lParam);
  const auto* choice = reinterpret_cast<const categories::CategoryChoice*>(lParam);
  if (choice == nullptr) return 0;
  std::optional<CategoryRef> category;
  if (m_context.Kat != nullptr) category = CategoryByIndex(*m_context.Kat, choice->Index);
  if (!category) {
    // Gone since the tree was drawn (a stale tree, another window deleted it): its INDEX
    // would give the booking a category nobody has, with no code in KATEGORIE.
    platform::ShowMessageBox(kChosenCategoryGoneText, kChosenCategoryGoneCaption,
                             platform::BoxIcon::Exclamation, platform::BoxButtons::Ok, Handle());
    return 0;
  }
  m_form.ApplyCategoryChoice(
      CategoryChoice{*category, choice->Amount, choice->Partial, choice->Final});
  SetText(id::kCategoryText, m_form.CategoryText());
  m_shownCategory = Trim(Text(id::kCategoryText));
  ShowSplitList();
  Enable(id::kSplitList, m_form.ListEnabled());
  return 1;
}

void TBookingDialog::ChooseRecipient() {
  const bool transfer = m_form.Type() == AmountType::kTransfer;
  recipients::RecipientEntry chosen;
  if (!recipients::ChooseRecipient(Handle(),
                                   transfer ? recipients::RecipientContent::kOwnAccounts
                                            : recipients::RecipientContent::kRecipients,
                                   chosen)) {
    return;
  }
  Recipient to;
  if (chosen.Key != recipients::kUnnamedKey) {
    to.Id = chosen.Key;
    to.Kind = chosen.IsRecipient ? kRecipientAddress : kRecipientAccount;
    to.Name = chosen.ShortName;
  }
  m_form.SetRecipient(to);
  SetText(id::kRecipientText, to.Given() ? to.Name : std::string(kUnnamed));
  m_shownRecipient = Trim(Text(id::kRecipientText));
}

void TBookingDialog::TakeTypedCategory() {
  const std::string typed = Trim(Text(id::kCategoryText));
  if (typed == m_shownCategory) return;
  m_shownCategory = typed;
  std::optional<CategoryRef> found;
  if (m_context.Kat != nullptr) found = FindCategory(*m_context.Kat, typed);
  if (found) {
    m_form.SetSingleCategory(*found);
    SetText(id::kCategoryText, found->Name);
    m_shownCategory = found->Name;
    ShowSplitList();
  } else {
    m_form.ClearCategory();
  }
}

void TBookingDialog::TakeTypedRecipient() {
  const std::string typed = Trim(Text(id::kRecipientText));
  const Recipient& current = m_form.To();
  const std::uint8_t wanted =
      m_form.Type() == AmountType::kTransfer ? kRecipientAccount : kRecipientAddress;
  if (typed == m_shownRecipient && (!current.Given() || current.Kind == wanted)) return;
  m_shownRecipient = typed;
  m_form.SetRecipient(ResolveTypedRecipient(m_context.Adr, m_context.Accounts, m_form.Type(), typed,
                                            m_form.AccountNumber()));
}

bool TBookingDialog::Validate() {
  TakeTypedCategory();
  TakeTypedRecipient();
  BookingEntry entry;
  if (!m_form.Ok(*this, entry)) return false;
  platform::WaitCursor wait;
  return StoredOrTold(StoreBooking(m_context, entry), Handle());
}

}  // namespace ledger::ui
