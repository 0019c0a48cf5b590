#pragma once

// The two lists after a pending-bookings run: "Fällige Zahlungen" (BUCHLST) and
// "Termine" (FRISTLST). They show the lines the run filled in and collect the user's
// choice; the run acts on it (ledger/run/pending_run.h).

#include "ledger/run/pending_lists.h"
#include "qtplatform/dialog.h"

namespace ledger::ui {

// Control ids of "Fällige Zahlungen".
inline constexpr int kIdList = 100;
inline constexpr int kIdExecute = 540;
inline constexpr int kIdEdit = 101;
inline constexpr int kIdSelectAll = 542;
inline constexpr int kIdClose = 109;

class TDuePaymentsDialog : public qtplatform::TDialog {
public:
  TDuePaymentsDialog(QWidget* parent, ledger::DuePaymentsData& data);
  bool Command(int id) override;

protected:
  void SetupDialog() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  void UpdateButtons();
  void EditSelected();

  ledger::DuePaymentsData& m_data;
};

// The deadlines of the period, merged by date with the bookings the run executed;
// "Bearbeiten" (1) closes it.
class TDeadlinesDialog : public qtplatform::TDialog {
public:
  TDeadlinesDialog(QWidget* parent, ledger::DeadlinesData& data);

protected:
  void SetupDialog() override;

private:
  ledger::DeadlinesData& m_data;
};

// Registers the runners of both resources with the Qt responder.
void RegisterPendingDialogs();

}  // namespace ledger::ui
