#pragma once

// Printing due transfers onto pre-printed transfer forms (the channel "Überweisungsdruck"
// of the accounts that pay by printed forms). PrintTransferForms shows "UebVorDlg",
// gathers what each form shows, prints one page per booking through the printer
// context and answers the bookings printed: all of them when the printout came out
// whole, none when it was cancelled or failed. Marking them executed is the caller's
// (the pending-bookings run's) step, after the printout: a cancelled job marks nothing.
//
// The order of one attempt: the dialog (Cancel: nothing is printed); the data of every
// booking ("Buchungssatz nicht vorhanden!" when a booking or its account is missing: the
// attempt fails); bookings whose data do not fit a form are left out with a message and
// stay due; the print job with one page per booking; its end. A failed attempt asks
// "Der Überweisungsdruck wurde abgebrochen..." with Retry and Cancel; Retry starts again
// with the whole list.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "payments/payment_channel.h"
#include "payments/transfer_form_layout.h"
#include "platform/message_layer.h"

namespace store {
class AccountCollection;
class TDbTable;
}  // namespace store

namespace payments {

class TPrinterContext;

inline constexpr const char* kNoPrinterText =
    "Sie haben keinen Drucker gewählt,\rbzw. ich kann den Drucker nicht ansprechen...";
inline constexpr const char* kPrintErrorCaption = "Druckfehler!";
inline constexpr const char* kPrintAbortedText = "Der Überweisungsdruck wurde abgebrochen...";
inline constexpr const char* kBookingMissingText = "Buchungssatz nicht vorhanden!";
inline constexpr const char* kRecipientAccountMissingText = "Empfänger-Konto nicht vorhanden!";
inline constexpr const char* kErrorCaption = "Fehler!";
inline constexpr const char* kNotOnFormCaption = "Überweisungsdruck";

// What the printing reads: BUCH (acquired by the caller), the accounts, the owner's
// name, the printer and the program's settings.
struct TransferFormSources {
  store::TDbTable* buch = nullptr;
  store::AccountCollection* accounts = nullptr;
  std::string ownerName;
  TPrinterContext* printer = nullptr;
  TransferFormSettings* settings = nullptr;
};

// The data of one booking; nullopt (after "Buchungssatz nicht vorhanden!") when the
// booking or its account cannot be read. A recipient of the list is read through the
// recipient store (recipients/recipient_store.h); an own account as recipient gives its
// bank data and the owner's name ("Empfänger-Konto nicht vorhanden!" and empty fields
// when it does not exist).
std::optional<TransferFormData> GatherTransferFormData(const TransferFormSources& sources,
                                                       std::int32_t booking,
                                                       platform::WindowHandle parent);

// See above; answers the bookings printed, in the order of `entries`.
std::vector<std::int32_t> PrintTransferForms(const TransferFormSources& sources,
                                             platform::WindowHandle parent,
                                             const std::vector<std::int32_t>& entries);

// The test printout of the settings: one page with the sample data (what each field
// holds, the owner as sender, `today` as the date) through the same layout, so the user
// can lay it over a form and correct the offsets. False when the job did not come out.
TransferFormData TransferFormSampleData(const std::string& ownerName, const base::TDate& today);
bool PrintTransferFormTest(TPrinterContext& printer, const TransferFormSettings& settings,
                           const TransferFormData& sample, platform::WindowHandle parent);

// The channel "Überweisungsdruck" over PrintTransferForms. It reads through the sources
// that `sources` answers when the run calls it (nullopt: no data set, nothing printed).
class TTransferFormChannel : public TPaymentChannel {
public:
  using SourcesProvider = std::function<std::optional<TransferFormSources>()>;
  explicit TTransferFormChannel(SourcesProvider sources) : m_sources(std::move(sources)) {}
  std::vector<std::int32_t> Execute(platform::WindowHandle parent,
                                    const std::vector<std::int32_t>& bookings,
                                    store::TDataSetTransaction& step) override;

private:
  SourcesProvider m_sources;
};

}  // namespace payments
