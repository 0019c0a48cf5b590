#include "ledger/ui/booking_dialogs.h"

#include <memory>
#include <string>

#include "base/date_format.h"
#include "base/date_text.h"
#include "base/empty_values.h"
#include "base/number_text.h"
#include "ledger/booking_category.h"
#include "ledger/booking_commands.h"
#include "ledger/booking_recipient.h"
#include "ledger/booking_storing.h"
#include "platform/clock.h"
#include "platform/help_context.h"
#include "platform/message_layer.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/shell_state.h"
#include "store/account.h"
#include "store/account_collection.h"

namespace ledger::ui {

namespace id = booking_id;

namespace {

BookingMode ModeOf(const store::TBuchRecord* booking, bool copy) {
  if (booking == nullptr) return BookingMode::kNew;
  return copy ? BookingMode::kCopy : BookingMode::kChange;
}

const store::Account* AccountOf(const BookingContext& context, std::int32_t number) {
  return context.Accounts != nullptr ? context.Accounts->At(number) : nullptr;
}

std::string AccountName(const BookingContext& context, std::int32_t number) {
  const store::Account* account = AccountOf(context, number);
  return account != nullptr ? account->Name : std::string();
}

std::string DateField(const base::TDate& date) {
  return base::IsEmpty(date) ? std::string()
                             : base::FormatDate(date, base::DateFormat::kDayMonthYear);
}

std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// "Neue_Buchung"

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
  StoreBooking(m_context, entry);
  return true;
}

// ---------------------------------------------------------------------------------------
// "Gummi_Buchung"

TCorrectionDialog::TCorrectionDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                                     const store::TBuchRecord* booking, bool copy)
    : TDialog(parent, kCorrectionResource), m_context(context) {
  SetHelpContext(kCorrectionHelpContext);
  m_entry.Mode = ModeOf(booking, copy);
  m_entry.Account = account;
  if (booking != nullptr) m_entry.Edited = *booking;
  m_opening = OpenCorrection(m_entry.Mode, booking, AccountName(context, account), context.Today);
}

void TCorrectionDialog::SetupDialog() {
  SetCaption(m_opening.Caption);
  SetText(kCorrectionBalanceId, base::FormatNumber(m_opening.Balance, 2));
  CheckRadio(kCorrectionDebitId, kCorrectionCreditId,
             m_opening.Debit ? kCorrectionDebitId : kCorrectionCreditId);
  SetText(kCorrectionDateId, DateField(m_opening.Date));
  SetText(kCorrectionTextId, m_opening.Text);
}

bool TCorrectionDialog::Validate() {
  m_entry.Debit = IsChecked(kCorrectionDebitId);
  if (!ReadCorrectionOk(*this, m_entry)) return false;
  platform::WaitCursor wait;
  StoreCorrection(m_context, m_entry);
  return true;
}

// ---------------------------------------------------------------------------------------
// "Gesch_Buchung"

TGiftBoxDialog::TGiftBoxDialog(QWidget* parent, BookingContext& context, std::int32_t account,
                               const store::TBuchRecord* booking, bool copy)
    : TDialog(parent, kGiftBoxResource), m_context(context) {
  SetHelpContext(kGiftBoxHelpContext);
  m_entry.Mode = ModeOf(booking, copy);
  m_entry.Account = account;
  if (booking != nullptr) {
    m_entry.Edited = *booking;
    LoadDeadlines(context.Frist, booking->INDEX, m_entry.Deadlines);
  }
  m_opening = OpenGiftBox(m_entry.Mode, booking, AccountName(context, account), context.Today);
}

void TGiftBoxDialog::SetupDialog() {
  SetCaption(m_opening.Caption);
  SetText(kGiftAmountId, base::FormatNumber(m_opening.Amount, 2));
  SetText(kGiftDateId, DateField(m_opening.Date));
  SetText(kGiftTextId, m_opening.Text);
}

bool TGiftBoxDialog::Validate() {
  if (!ReadGiftBoxOk(*this, m_entry)) return false;
  platform::WaitCursor wait;
  StoreGiftBox(m_context, m_entry);
  return true;
}

// ---------------------------------------------------------------------------------------
// "Fristen_Dlg"

TDeadlineDialog::TDeadlineDialog(QWidget* parent, DeadlineSlots& deadlines)
    : TDialog(parent, kDeadlineResource), m_slots(deadlines), m_edit(deadlines) {
  SetHelpContext(kDeadlineHelpContext);
}

void TDeadlineDialog::SetupDialog() {
  for (int slot = 1; slot <= kDeadlineSlotCount; ++slot) {
    const DeadlineSlot& s = m_edit[static_cast<std::size_t>(slot - 1)];
    Check(DeadlineCheckId(slot), s.Active);
    SetText(DeadlineDateId(slot), s.Active ? DateField(s.Date) : std::string());
    SetText(DeadlineTextId(slot), s.Text);
    ShowSlot(slot);
  }
}

void TDeadlineDialog::ShowSlot(int slot) {
  const bool active = m_edit[static_cast<std::size_t>(slot - 1)].Active;
  Show(DeadlineDateId(slot), active);
  Show(DeadlineTextId(slot), active);
}

bool TDeadlineDialog::Command(int control) {
  for (int slot = 1; slot <= kDeadlineSlotCount; ++slot) {
    if (control != DeadlineCheckId(slot)) continue;
    m_edit[static_cast<std::size_t>(slot - 1)].Active = IsChecked(control);
    ShowSlot(slot);
    if (IsChecked(control)) Focus(DeadlineDateId(slot));
    return true;
  }
  return TDialog::Command(control);
}

bool TDeadlineDialog::Validate() {
  return ReadDeadlineSlots(*this, m_edit, m_slots);
}

// ---------------------------------------------------------------------------------------

namespace {

template <class Dialog>
qtplatform::DialogRunner BookingRunner(BookingContextSource source) {
  return [source](QWidget* parent, platform::DialogRequest& request) {
    auto* data = dynamic_cast<BookingDialogData*>(request.data);
    if (data == nullptr) return -1;
    std::optional<BookingContext> context = source ? source() : std::nullopt;
    if (!context) return -1;
    std::unique_ptr<Dialog> dialog;
    {
      platform::WaitCursor wait;
      dialog = std::make_unique<Dialog>(parent, *context, data->account, data->booking, data->copy);
    }
    return dialog->Execute();
  };
}

void Reload(platform::MessageId message) {
  platform::SendMessage(shell::State().activeLedgerWindow, message, 0, 0);
}

}  // namespace

void RegisterBookingDialogs(BookingContextSource source) {
  qtplatform::RegisterDialogRunner(kBookingResource, BookingRunner<TBookingDialog>(source));
  qtplatform::RegisterDialogRunner(kCorrectionResource, BookingRunner<TCorrectionDialog>(source));
  qtplatform::RegisterDialogRunner(kGiftBoxResource, BookingRunner<TGiftBoxDialog>(source));
  qtplatform::RegisterDialogRunner(kDeadlineResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* data = dynamic_cast<DeadlineDialogData*>(request.data);
                                     if (data == nullptr) return -1;
                                     TDeadlineDialog dialog(parent, data->deadlines);
                                     return dialog.Execute();
                                   });
}

int RunBookingDialog(const char* resource, std::int32_t account, const store::TBuchRecord* booking,
                     bool copy) {
  BookingDialogData data;
  data.account = account;
  data.booking = booking;
  data.copy = copy;
  platform::DialogRequest request;
  request.resource = resource;
  request.owner = platform::FrameWindow();
  request.data = &data;
  return platform::RunDialog(request);
}

void InstallBookingCommands(BookingContextSource source, const store::AccountCollection& accounts) {
  RegisterBookingDialogs(std::move(source));
  const auto* all = &accounts;
  // A new booking of each kind is made for the ledger's current account.
  const auto runNew = [all](const char* resource) {
    const std::int32_t account = AccountForNewBooking(*all);
    return account < 0 ? 0 : RunBookingDialog(resource, account, nullptr, false);
  };
  shell::RegisterCommand(shell::kCmdNewBooking, [runNew] {
    const int result = runNew(kBookingResource);
    Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
  const auto changeOrCopy = [](bool copy) {
    const int result = ChangeOrCopySelectedBooking(copy, &RunBookingDialog);
    if (result != 0 && result != platform::IDCANCEL) Reload(platform::WM_LEDGERSELECT);
    return result;
  };
  shell::RegisterCommand(shell::kCmdChangeBooking, [changeOrCopy] { return changeOrCopy(false); });
  shell::RegisterCommand(shell::kCmdCopyBooking, [changeOrCopy] { return changeOrCopy(true); });
  shell::RegisterCommand(shell::kCmdCorrectionBooking, [runNew] {
    const int result = runNew(kCorrectionResource);
    if (result != platform::IDCANCEL) Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
  shell::RegisterCommand(shell::kCmdGiftBox, [runNew] {
    const int result = runNew(kGiftBoxResource);
    if (result == platform::IDOK) Reload(platform::WM_LEDGERRELOAD);
    return result;
  });
}

}  // namespace ledger::ui
