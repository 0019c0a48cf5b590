#include "ledger/ui/booking_dialog.h"

#include <optional>
#include <string>

#include "ledger/booking_category.h"
#include "ledger/booking_commands.h"
#include "ledger/booking_recipient.h"
#include "ledger/booking_storing.h"
#include "ledger/ui/booking_dialog_p.h"
#include "ledger/ui/deadline_dialog.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"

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
  // The picker is not there: the category field's text is what counts.
  m_form.SetCategoryFocus(id::kCategoryText);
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
  // The category picker and the recipient chooser are not built yet.
  Disable(id::kCategoryButton);
  Disable(id::kRecipientButton);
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
