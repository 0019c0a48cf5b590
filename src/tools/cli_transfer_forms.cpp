#include "tools/cli_transfer_forms.h"

#include "ledger/run/pending_lists.h"
#include "payments/printer_context.h"
#include "payments/transfer_form_dialog.h"
#include "platform/window_messages.h"
#include "tools/cli_command.h"
#include "tools/cli_data_set.h"

namespace tools {

int TExecuteAllResponder::ShowMessageBox(const platform::MessageBoxRequest& request) {
  return m_others.ShowMessageBox(request);
}

int TExecuteAllResponder::RunDialog(platform::DialogRequest& request) {
  if (request.resource == ledger::kDuePaymentsResource) {
    auto* data = dynamic_cast<ledger::DuePaymentsData*>(request.data);
    if (data == nullptr) return platform::IDCANCEL;
    data->chosen.clear();
    for (int line = 0; line < static_cast<int>(data->lines.size()); ++line) {
      data->chosen.push_back(line);
    }
    return platform::IDOK;
  }
  if (request.resource == payments::kTransferFormDialogResource) return platform::IDOK;
  return m_others.RunDialog(request);
}

TCliTransferForms::TCliTransferForms(TCliDataSet& set)
    : m_responder(set.Responder()),
      m_scopedResponder(&m_responder),
      m_recipients(recipients::RecipientSources{&set.Database().Adr(), &set.Database().Blz(),
                                                &set.Accounts()}),
      m_channel([&set]() -> std::optional<payments::TransferFormSources> {
        return payments::TransferFormSources{&set.Buch(), &set.Accounts(), set.User().OwnerName,
                                             &payments::Printer(),
                                             &payments::CurrentTransferFormSettings()};
      }),
      m_installed(ledger::ChannelKind::kTransferForms, &m_channel) {
  if (payments::LoadProgramTransferFormSettings() == payments::SettingsFileState::kDamaged) {
    CliError() << "ueb_konf.dat ist beschädigt; die Formulare werden mit den "
                  "Voreinstellungen gedruckt, die Datei bleibt unverändert\n";
  }
}

TCliTransferForms::~TCliTransferForms() = default;

}  // namespace tools
