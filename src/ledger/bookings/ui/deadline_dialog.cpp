#include "ledger/bookings/ui/deadline_dialog.h"

#include <string>

#include "ledger/bookings/commands.h"
#include "ledger/bookings/ui/dialog_p.h"

namespace ledger::ui {

using detail::DateField;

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

}  // namespace ledger::ui
