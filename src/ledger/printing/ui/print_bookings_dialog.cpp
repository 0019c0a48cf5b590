#include "ledger/printing/ui/print_bookings_dialog.h"

#include "platform/clock.h"
#include "platform/field_readers.h"
#include "platform/help_context.h"
#include "platform/soft_assert.h"
#include "platform/wait_cursor.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"
#include "shell/command_ids.h"
#include "shell/command_registry.h"
#include "shell/date_field.h"
#include "shell/kal_window.h"
#include "shell/shell_state.h"

namespace ledger::ui {
TPrintBookingsDialog::TPrintBookingsDialog(QWidget* parent, ledger::TPrintBookingsLogic& logic)
    : TDateFieldDialog(parent, ledger::kPrintBookingsResource), m_logic(logic) {
  SetHelpContext(ledger::kPrintBookingsHelpContext);
  m_from = AddDateField("fromPlace", ledger::kIdFromDate);
  m_to = AddDateField("toPlace", ledger::kIdToDate);
}

void TPrintBookingsDialog::SetupDialog() {
  CheckRadio(ledger::kIdSomeAccounts, ledger::kIdAllAccounts, ledger::kIdSomeAccounts);
  for (const std::string& line : m_logic.AccountLines()) AddString(ledger::kIdAccountList, line);
  for (shell::TDateField* field : {m_from, m_to}) {
    if (field != nullptr) field->SetDate(platform::Today());
  }
  EnableList();
}

void TPrintBookingsDialog::EnableList() {
  const bool some = IsChecked(ledger::kIdSomeAccounts);
  Enable(ledger::kIdAccountListLabel, some);
  Enable(ledger::kIdAccountList, some);
}

bool TPrintBookingsDialog::Command(int id) {
  if (id == ledger::kIdSomeAccounts || id == ledger::kIdAllAccounts) {
    CheckRadio(ledger::kIdSomeAccounts, ledger::kIdAllAccounts, id);
    EnableList();
    return true;
  }
  return TDialog::Command(id);
}

bool TPrintBookingsDialog::Validate() {
  base::TDate from;
  base::TDate to;
  if (!platform::ReadDate(*this, ledger::kIdFromDate, from, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  if (!platform::ReadDate(*this, ledger::kIdToDate, to, base::DateFormat::kDayMonthYear)) {
    return false;
  }
  const bool all = IsChecked(ledger::kIdAllAccounts);
  const std::vector<int> selected = all ? std::vector<int>{} : SelItems(ledger::kIdAccountList);
  return m_logic.Ok(all, selected, from, to, Handle());
}

void InstallPrintBookings(StatementSourcesProvider sources) {
  qtplatform::RegisterDialogRunner(
      ledger::kPrintBookingsResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* logic = dynamic_cast<ledger::TPrintBookingsLogic*>(request.data);
        KASSIOPA_ASSERT(logic != nullptr, return -1);
        TPrintBookingsDialog dialog(parent, *logic);
        return dialog.Execute();
      });
  shell::RegisterCommand(shell::kCmdPrintBookings, [sources = std::move(sources)] {
    return ledger::PrintBookings(sources(), platform::FrameWindow(), nullptr);
  });
}

}  // namespace ledger::ui
