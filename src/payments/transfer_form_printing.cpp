#include "payments/transfer_form_printing.h"

#include <cmath>

#include "base/date_text.h"
#include "base/empty_values.h"
#include "payments/printer_context.h"
#include "payments/transfer_form_dialog.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "recipients/recipient_store.h"
#include "store/account_collection.h"
#include "store/buch_record.h"
#include "store/db_table.h"

namespace payments {

namespace {

// EMPFTYPE of a booking whose counterpart is one of the user's own accounts.
constexpr std::uint8_t kCounterpartOwnAccount = 0;

const store::Account* ExistingAccount(store::AccountCollection& accounts, std::int32_t number) {
  const store::Account* account = accounts.At(number);
  accounts.TakeError();
  return account != nullptr && !account->IsDeleted() ? account : nullptr;
}

double Given(double number) {
  return base::IsEmpty(number) ? 0.0 : number;
}

void Tell(const std::string& text, const char* caption, platform::BoxIcon icon,
          platform::WindowHandle parent) {
  platform::ShowMessageBox(text, caption, icon, platform::BoxButtons::Ok, parent);
}

// One attempt: true when every page came out; `printed` then holds the bookings.
bool PrintOnce(const TransferFormSources& sources, platform::WindowHandle parent,
               const std::vector<std::int32_t>& entries, std::vector<std::int32_t>& printed) {
  printed.clear();
  TransferFormDialogData dialog;
  dialog.settings = *sources.settings;
  platform::DialogRequest request;
  request.resource = kTransferFormDialogResource;
  request.owner = parent;
  request.data = &dialog;
  if (platform::RunDialog(request) != platform::IDOK) return true;  // nothing to print
  *sources.settings = dialog.settings;

  std::vector<std::pair<std::int32_t, TransferFormData>> forms;
  for (const std::int32_t booking : entries) {
    std::optional<TransferFormData> data = GatherTransferFormData(sources, booking, parent);
    if (!data) return false;
    const std::string fault = TransferFormFault(*data);
    if (!fault.empty()) {
      Tell(fault + "\rDie Zahlung an \"" + data->RecipientName + "\" vom " +
               base::DateText(data->Date) + " wird nicht gedruckt und bleibt fällig.",
           kNotOnFormCaption, platform::BoxIcon::Exclamation, parent);
      continue;
    }
    forms.emplace_back(booking, std::move(*data));
  }
  if (forms.empty()) return true;

  TPrinterContext& printer = *sources.printer;
  if (!printer.BeginPrintJob(parent, false)) {
    if (printer.LastFailure() != PrintFailure::kNotStarted) {
      Tell(kNoPrinterText, kPrintErrorCaption, platform::BoxIcon::Exclamation, parent);
    }
    return false;
  }
  bool whole = true;
  for (std::size_t i = 0; i < forms.size() && whole; ++i) {
    PrintTransferFormPage(printer, *sources.settings, forms[i].second);
    // The last page is ended by EndPrintJob.
    if (i + 1 < forms.size() && !printer.NewPage()) whole = false;
  }
  whole = printer.EndPrintJob() && whole;
  if (!whole) return false;
  for (const auto& form : forms) printed.push_back(form.first);
  return true;
}

}  // namespace

std::optional<TransferFormData> GatherTransferFormData(const TransferFormSources& sources,
                                                       std::int32_t booking,
                                                       platform::WindowHandle parent) {
  store::TBuchRecord b;
  const store::Account* account = nullptr;
  if (sources.buch->ReadByKey(booking, b)) account = ExistingAccount(*sources.accounts, b.KONTO);
  if (account == nullptr) {
    Tell(kBookingMissingText, kErrorCaption, platform::BoxIcon::Exclamation, parent);
    return std::nullopt;
  }
  TransferFormData data;
  if (b.EMPFTYPE == kCounterpartOwnAccount) {
    if (const store::Account* own = ExistingAccount(*sources.accounts, b.EMPFAENGER)) {
      data.RecipientName = sources.ownerName;
      data.RecipientAccount = Given(own->AccountNo);
      data.RecipientBankCode = Given(own->BankCode);
      data.RecipientBank = own->BankName;
    } else {
      Tell(kRecipientAccountMissingText, kErrorCaption, platform::BoxIcon::Exclamation, parent);
    }
  } else if (!base::IsEmptyLong(b.EMPFAENGER)) {
    // A list entry that cannot be read leaves the fields empty; the booking then fails
    // the form's check of the bank connection and stays due.
    if (const std::optional<recipients::RecipientEntry> entry =
            recipients::ReadRecipient(b.EMPFAENGER)) {
      data.RecipientName = entry->Name;
      data.RecipientAccount = Given(entry->AccountNumber);
      data.RecipientBankCode = Given(entry->BankCode);
      data.RecipientBank = entry->BankName;
    }
  }
  data.SenderBank = account->BankName;
  data.SenderBankCode = Given(account->BankCode);
  data.SenderAccount = Given(account->AccountNo);
  data.SenderName = sources.ownerName;
  data.Date = b.DATUM;
  data.Amount = std::fabs(b.BETRAG);
  data.Purpose = b.BUCHTEXT;
  return data;
}

std::vector<std::int32_t> PrintTransferForms(const TransferFormSources& sources,
                                             platform::WindowHandle parent,
                                             const std::vector<std::int32_t>& entries) {
  std::vector<std::int32_t> printed;
  while (!PrintOnce(sources, parent, entries, printed)) {
    if (platform::ShowMessageBox(kPrintAbortedText, kPrintErrorCaption, platform::BoxIcon::Question,
                                 platform::BoxButtons::RetryCancel, parent) != platform::IDRETRY) {
      return {};
    }
  }
  return printed;
}

TransferFormData TransferFormSampleData(const std::string& ownerName, const base::TDate& today) {
  TransferFormData data;
  data.SenderBank = "Kreditinstitut des Auftraggebers";
  data.SenderBankCode = 12345678.0;
  data.Date = today;
  data.RecipientName = "Empfänger: Name, Vorname/Firma";
  data.RecipientAccount = 1234567890.0;
  data.RecipientBankCode = 87654321.0;
  data.RecipientBank = "Kreditinstitut des Empfängers";
  data.Amount = 1234.56;
  data.Purpose =
      "Verwendungszweck: Probedruck zur Lage der Felder auf dem Formular, "
      "zweite Zeile des Verwendungszwecks";
  data.SenderName = ownerName.empty() ? "Kontoinhaber" : ownerName;
  data.SenderAccount = 9876543210.0;
  return data;
}

bool PrintTransferFormTest(TPrinterContext& printer, const TransferFormSettings& settings,
                           const TransferFormData& sample, platform::WindowHandle parent) {
  if (!printer.BeginPrintJob(parent, false)) return false;
  PrintTransferFormPage(printer, settings, sample);
  return printer.EndPrintJob();
}

std::vector<std::int32_t> TTransferFormChannel::Execute(platform::WindowHandle parent,
                                                        const std::vector<std::int32_t>& bookings,
                                                        store::TDataSetTransaction&) {
  const std::optional<TransferFormSources> sources = m_sources ? m_sources() : std::nullopt;
  if (!sources) return {};
  return PrintTransferForms(*sources, parent, bookings);
}

}  // namespace payments
