#include "ledger/ui/print_bookings_dialog.h"

#include <QHBoxLayout>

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
namespace {

shell::TDateField* MakeDateField(QWidget* dialog, const char* place, int id) {
  QWidget* holder = dialog->findChild<QWidget*>(QString::fromLatin1(place));
  KASSIOPA_ASSERT(holder != nullptr, return nullptr);
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* field = new shell::TDateField(holder, base::DateFormat::kDayMonthYear);
  field->setObjectName(QStringLiteral("date%1").arg(id));
  field->setMinimumWidth(100);
  layout->addWidget(field);
  return field;
}

}  // namespace

TPrintBookingsDialog::TPrintBookingsDialog(QWidget* parent, ledger::TPrintBookingsLogic& logic)
    : TDialog(parent, ledger::kPrintBookingsResource), m_logic(logic) {
  SetHelpContext(ledger::kPrintBookingsHelpContext);
  m_from = MakeDateField(this, "fromPlace", ledger::kIdFromDate);
  m_to = MakeDateField(this, "toPlace", ledger::kIdToDate);
}

shell::TDateField* TPrintBookingsDialog::DateField(int id) const {
  if (id == ledger::kIdFromDate) return m_from;
  if (id == ledger::kIdToDate) return m_to;
  return nullptr;
}

std::string TPrintBookingsDialog::FieldText(int id) const {
  if (shell::TDateField* field = DateField(id)) return field->text().toStdString();
  return TDialog::FieldText(id);
}

void TPrintBookingsDialog::SetFieldText(int id, std::string_view text) {
  if (shell::TDateField* field = DateField(id)) {
    field->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    return;
  }
  TDialog::SetFieldText(id, text);
}

void TPrintBookingsDialog::FocusField(int id) {
  if (shell::TDateField* field = DateField(id)) {
    field->setFocus();
    return;
  }
  TDialog::FocusField(id);
}

void TPrintBookingsDialog::SelectFieldText(int id, int from, int to) {
  if (shell::TDateField* field = DateField(id)) {
    const int end = to < 0 ? static_cast<int>(field->text().size()) : to;
    field->setSelection(from, end - from);
    return;
  }
  TDialog::SelectFieldText(id, from, to);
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
