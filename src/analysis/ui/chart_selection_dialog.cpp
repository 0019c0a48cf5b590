/*
 * Gives the chart selection dialogs their period fields and the round trip to the category picker.
 * OpenCategoryPicker lends the picker m_choice and this dialog's handle; each OK comes back
 * through HandleMessage to the derived CategoryChosen, which may call CloseCategoryPicker. Derived
 * dialogs use ReadPeriod and Refuse when they validate.
 */
#include "analysis/ui/chart_selection_dialog.h"

#include "analysis/ui/chart_category_picker.h"
#include "base/beep.h"
#include "categories/category_picker.h"
#include "platform/clock.h"
#include "platform/field_readers.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "shell/date_field.h"
#include "shell/kal_window.h"

namespace analysis::ui {
TChartSelectionDialog::TChartSelectionDialog(QWidget* parent, std::string_view resource,
                                             std::int32_t helpContext, int fromId, int toId)
    : TDateFieldDialog(parent, resource), m_fromId(fromId), m_toId(toId) {
  SetHelpContext(helpContext);
  m_from = AddDateField("fromPlace", fromId);
  m_to = AddDateField("toPlace", toId);
}

TChartSelectionDialog::~TChartSelectionDialog() = default;

void TChartSelectionDialog::SetupDialog() {
  const base::TDate today = platform::Today();
  if (m_from != nullptr) m_from->SetDate({1, 1, today.year});
  if (m_to != nullptr) m_to->SetDate({31, 12, today.year});
}

platform::LResult TChartSelectionDialog::HandleMessage(platform::MessageId message,
                                                       platform::WParam wParam,
                                                       platform::LParam lParam) {
  if (message == platform::WM_CATEGORYCHOSEN && lParam != 0) {
    // The reference leads to m_choice, which the next OK in the picker overwrites, so
    // CategoryChosen must copy what it wants to keep.
    CategoryChosen(*reinterpret_cast<const categories::CategoryChoice*>(lParam));
    return 1;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

void TChartSelectionDialog::OpenCategoryPicker() {
  // One picker at a time: a second would share m_choice and replace the pointer to the first.
  if (m_picker != nullptr) return;
  categories::CategoryPickerData data;
  data.mode = categories::PickerMode::kChoice;
  data.choice = &m_choice;
  data.receiver = Handle();
  TChartCategoryPicker picker(this, data);
  // Points to a local object, so it is valid only while Execute runs and is cleared right after.
  m_picker = &picker;
  picker.Execute();
  m_picker = nullptr;
}

void TChartSelectionDialog::CloseCategoryPicker() {
  // This can run while the picker is still sending its choice. The picker object itself lives on
  // until Execute returns in OpenCategoryPicker.
  if (m_picker != nullptr) m_picker->EndDialog(platform::IDOK);
}

bool TChartSelectionDialog::ReadPeriod(base::TDate& from, base::TDate& to) {
  // A bad first date skips the second, so the user is told of one error at a time.
  return platform::ReadDate(*this, m_fromId, from, base::DateFormat::kDayMonthYear) &&
         platform::ReadDate(*this, m_toId, to, base::DateFormat::kDayMonthYear);
}

void TChartSelectionDialog::Refuse(const SelectionError& error) {
  base::Beep();
  platform::ShowMessageBox(error.text, error.caption, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, Handle());
  // Zero means that the error belongs to no field, and the focus is left alone.
  if (error.focusField != 0) FocusField(error.focusField);
}

}  // namespace analysis::ui
