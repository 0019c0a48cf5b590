#pragma once

// What kassiopa-cli's commands need of the transfer forms: the settings of
// "ueb_konf.dat" loaded as the program loads them at start, the channel
// "Überweisungsdruck" over the opened data set, the recipients of its ADR table, and a
// responder that answers "Fällige Zahlungen" with "Alle wählen" and "Ausführen" and the
// settings dialog "UebVorDlg" with OK (the settings as loaded). Every other box and
// dialog goes to the data set's responder (standard error, the cautious button).
// Installed for the lifetime of the object.

#include <memory>
#include <optional>

#include "ledger/run/payment_channel.h"
#include "payments/transfer_form_printing.h"
#include "platform/responder.h"
#include "recipients/recipient_sources.h"

namespace tools {

class TCliDataSet;

class TExecuteAllResponder : public platform::Responder {
public:
  explicit TExecuteAllResponder(platform::Responder& others) : m_others(others) {}
  int ShowMessageBox(const platform::MessageBoxRequest& request) override;
  int RunDialog(platform::DialogRequest& request) override;

private:
  platform::Responder& m_others;
};

class TCliTransferForms {
public:
  explicit TCliTransferForms(TCliDataSet& set);
  ~TCliTransferForms();
  TCliTransferForms(const TCliTransferForms&) = delete;
  TCliTransferForms& operator=(const TCliTransferForms&) = delete;

private:
  TExecuteAllResponder m_responder;
  platform::ScopedResponder m_scopedResponder;
  recipients::ScopedRecipientSources m_recipients;
  payments::TTransferFormChannel m_channel;
  ledger::ScopedPaymentChannel m_installed;
};

}  // namespace tools
