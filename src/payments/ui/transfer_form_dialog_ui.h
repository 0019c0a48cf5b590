#pragma once

// The window of "UebVorDlg" (the settings of the transfer form printing) and the install
// step of the transfer forms: the dialog's runner and the channel "Überweisungsdruck" of
// the pending-bookings run.

#include "payments/transfer_form_dialog.h"
#include "payments/transfer_form_printing.h"
#include "qtplatform/dialog.h"

namespace paymentsui {

// Radio 101/102 for the kind of paper, the four offsets 103-106; OK (107) checks them
// (payments::ReadTransferFormSettings) and stays open on a fault.
class TUebVorDlg : public qtplatform::TDialog {
public:
  TUebVorDlg(QWidget* parent, payments::TransferFormDialogData& data);
  bool Command(int id) override;

protected:
  void SetupDialog() override;

private:
  payments::TransferFormDialogData& m_data;
};

// Registers the dialog. The program's OK makes the settings the program's and writes
// the file (payments::AcceptTransferFormSettings).
void RegisterTransferFormDialog();

// At program start: the dialog and the channel of AKTION 3 over the program's tables and
// accounts (`sources`). The settings are loaded by a step of the start
// (payments::LoadProgramTransferFormSettings), once the data directory is known.
void InstallTransferForms(payments::TTransferFormChannel::SourcesProvider sources);

}  // namespace paymentsui
