#include "ledger/window/ui/overwrite_dialog.h"

#include "platform/window_messages.h"

namespace ledger::ui {

using namespace ledger::overwrite_ids;

TOverwriteDlg::TOverwriteDlg(QWidget* parent, ledger::TOverwriteRun& run)
    : TDialog(parent, ledger::kOverwriteResource), m_run(run) {}

void TOverwriteDlg::SetupDialog() {
  SetCaption(ledger::kOverwriteCaption);
  ShowCurrent();
}

void TOverwriteDlg::ShowCurrent() {
  if (m_run.Done()) {
    EndDialog(m_run.State() == ledger::TOverwriteRun::Outcome::Finished ? platform::IDOK
                                                                        : platform::IDCANCEL);
    return;
  }
  const ledger::OverwriteFields fields = m_run.CurrentFields();
  SetText(kDate, fields.date);
  SetText(kCategory, fields.category);
  SetText(kRecipient, fields.recipient);
  SetText(kAmount, fields.amount);
  Enable(kAll, m_run.AllEnabled());
}

bool TOverwriteDlg::Command(int id) {
  switch (id) {
    case kYes:
      m_run.Yes();
      break;
    case kNo:
      m_run.No();
      break;
    case kAll:
      m_run.All();
      break;
    case kCancel:
      m_run.Cancel();
      break;
    default:
      return TDialog::Command(id);
  }
  ShowCurrent();
  return true;
}

}  // namespace ledger::ui
