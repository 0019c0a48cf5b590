#pragma once

// "Fristen_Dlg": the four deadlines of a booking, edited on a copy that ok writes back.

#include <cstdint>

#include "ledger/bookings/deadline_slots.h"
#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace ledger::ui {

inline constexpr std::int32_t kDeadlineHelpContext = 3203;

// The four deadlines the deadline dialog edits; written back by its ok.
class DeadlineDialogData : public platform::DialogData {
public:
  DeadlineSlots deadlines;
};

class TDeadlineDialog : public qtplatform::TDialog {
public:
  TDeadlineDialog(QWidget* parent, DeadlineSlots& deadlines);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  bool Validate() override;

private:
  void ShowSlot(int slot);

  DeadlineSlots& m_slots;
  DeadlineSlots m_edit;
};

}  // namespace ledger::ui
