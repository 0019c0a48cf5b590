#include "payments/ui/transfer_form_dialog_ui.h"

#include <memory>

#include "ledger/run/payment_channel.h"
#include "platform/soft_assert.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"

namespace paymentsui {

TUebVorDlg::TUebVorDlg(QWidget* parent, payments::TransferFormDialogData& data)
    : TDialog(parent, payments::kTransferFormDialogResource), m_data(data) {}

void TUebVorDlg::SetupDialog() {
  CheckRadio(payments::kIdSingleSheets, payments::kIdContinuousForms,
             m_data.settings.Endless ? payments::kIdContinuousForms : payments::kIdSingleSheets);
  payments::ShowTransferFormSettings(*this, m_data.settings);
}

bool TUebVorDlg::Command(int id) {
  if (id == payments::kIdTransferFormOk) {
    if (payments::ReadTransferFormSettings(*this, !IsChecked(payments::kIdSingleSheets),
                                           m_data.settings)) {
      payments::AcceptTransferFormSettings(m_data.settings, Handle());
      EndDialog(platform::IDOK);
    }
    return true;
  }
  return TDialog::Command(id);
}

void RegisterTransferFormDialog() {
  qtplatform::RegisterDialogRunner(
      payments::kTransferFormDialogResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<payments::TransferFormDialogData*>(request.data);
        KASSIOPA_ASSERT(data != nullptr, return -1);
        TUebVorDlg dialog(parent, *data);
        return dialog.Execute();
      });
}

void InstallTransferForms(payments::TTransferFormChannel::SourcesProvider sources) {
  RegisterTransferFormDialog();
  static std::unique_ptr<payments::TTransferFormChannel> channel;
  channel = std::make_unique<payments::TTransferFormChannel>(std::move(sources));
  ledger::SetPaymentChannel(ledger::ChannelKind::kTransferForms, channel.get());
}

}  // namespace paymentsui
