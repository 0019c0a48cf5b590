#include "payments/disk_clearing.h"

#include <cmath>
#include <memory>
#include <optional>

#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/obj_file.h"
#include "base/object_stream.h"
#include "payments/clearing_cover_sheet.h"
#include "payments/clearing_directory.h"
#include "payments/clearing_handout.h"
#include "payments/clearing_messages.h"
#include "payments/printer_context.h"
#include "platform/clock.h"
#include "recipients/recipient_store.h"
#include "store/account_collection.h"
#include "store/booking_store.h"
#include "store/buch_record.h"
#include "store/data_set_transaction.h"
#include "store/iban_file.h"

namespace payments {

namespace {

std::string SenderKey(const DtausSender& sender) {
  return WholeDigits(sender.bankCode) + "/" + WholeDigits(sender.accountNo);
}

std::string EntryName(const ClearingEntry& entry) {
  return "Die Überweisung an \"" + entry.transfer.recipientName + "\" über " +
         base::FormatMoney(std::fabs(entry.transfer.amount)) + " DM";
}

// Why an entry cannot go into a DTAUS file, or "".
std::string EntryProblem(const ClearingEntry& entry) {
  DtausProblem problem = CheckSender(entry.sender);
  if (problem == DtausProblem::kNone) problem = CheckTransfer(entry.transfer);
  if (problem == DtausProblem::kNone) return {};
  return EntryName(entry) + " kann nicht in die Clearing-Datei geschrieben werden: " +
         std::string(DtausProblemText(problem)) + " Sie bleibt fällig.";
}

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  base::TFileWriter writer(path);
  writer.WriteBytes(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return writer.Close();
}

class Run {
public:
  Run(platform::WindowHandle parent, const DiskClearingHooks& hooks)
      : m_parent(parent),
        m_hooks(hooks),
        m_printer(hooks.printer ? *hooks.printer : Printer()),
        m_date(ClearingDate(platform::Today())) {}

  DiskClearingResult Go(const std::vector<ClearingEntry>& entries) {
    ClearingState().cancelled = false;
    for (const ClearingEntry& entry : entries) {
      if (m_stop) break;
      if (!entry.found) {
        ShowClearingMessage(kMsgBookingMissing, m_parent);
        continue;
      }
      if (const std::string problem = EntryProblem(entry); !problem.empty()) {
        ShowClearingText(problem, m_parent);
        continue;
      }
      if (m_file && (SenderKey(entry.sender) != m_key || !m_file->Fits(entry.transfer)))
        FinishAndHandOut();
      if (m_stop) break;
      if (!m_file) {
        m_file = std::make_unique<TDtausWriter>(entry.sender);
        m_key = SenderKey(entry.sender);
        m_bookings.clear();
      }
      m_file->Add(entry.transfer);
      m_bookings.push_back(entry.booking);
    }
    if (m_file && !m_stop) FinishAndHandOut();
    m_result.cancelled = ClearingState().cancelled;
    return m_result;
  }

private:
  void FinishAndHandOut() {
    std::unique_ptr<TDtausWriter> file = std::move(m_file);
    MakeClearingDirectory();
    const std::optional<std::string> suffix = NextClearingSuffix(m_date);
    if (!suffix) {
      ShowClearingText("Für diesen Tag gibt es schon 1000 Clearing-Dateien (CL" + m_date +
                           ".000 bis .999). Bitte löschen Sie nicht mehr benötigte Dateien "
                           "in der Dateiliste; die Überweisungen bleiben fällig.",
                       m_parent);
      m_stop = true;
      return;
    }
    const std::string dtaus = file->Finish(m_date);
    const std::vector<std::string> cover = CoverSheetLines(*file, *suffix);
    if (!HandOutClearing(m_parent, *suffix, dtaus, cover, m_printer)) {
      if (ClearingState().cancelled) m_stop = true;
      return;
    }
    Store(*suffix, dtaus, cover);
  }

  // The step: both files staged, the bookings marked, one commit.
  void Store(const std::string& suffix, const std::string& dtaus,
             const std::vector<std::string>& cover) {
    const std::filesystem::path dir = ClearingDirectory();
    std::optional<store::TDataSetTransaction> step;
    if (m_hooks.session)
      step.emplace(*m_hooks.session);
    else
      step.emplace();
    bool ok = WriteFile(dir / ClearingFileName(suffix), dtaus) &&
              WriteFile(dir / CoverSheetFileName(suffix), CoverSheetText(cover));
    if (ok && m_hooks.markCarriedOut)
      for (std::int32_t booking : m_bookings) m_hooks.markCarriedOut(booking);
    ok = ok && step->Commit();
    if (!ok) {
      std::string why = step->ErrorText();
      if (why.empty())
        why = "Die Datei CL" + suffix + " kann nicht im Verzeichnis clearing gespeichert werden.";
      ShowClearingText(why + "\nDie Diskette mit der Datei CL" + suffix +
                           " wurde beschrieben, aber nichts gespeichert: Die Überweisungen "
                           "bleiben fällig. Bitte geben Sie diese Diskette nicht ab.",
                       m_parent);
      m_stop = true;
      return;
    }
    m_result.stored.push_back(suffix);
    m_result.carriedOut.insert(m_result.carriedOut.end(), m_bookings.begin(), m_bookings.end());
  }

  platform::WindowHandle m_parent;
  const DiskClearingHooks& m_hooks;
  TPrinterContext& m_printer;
  std::string m_date;
  std::unique_ptr<TDtausWriter> m_file;
  std::string m_key;
  std::vector<std::int32_t> m_bookings;
  bool m_stop = false;
  DiskClearingResult m_result;
};

}  // namespace

DiskClearingResult RunDiskClearing(platform::WindowHandle parent,
                                   const std::vector<ClearingEntry>& entries,
                                   const DiskClearingHooks& hooks) {
  if (entries.empty()) return {};
  return Run(parent, hooks).Go(entries);
}

std::vector<ClearingEntry> GatherClearingEntries(store::TBookingStore& buch,
                                                 const store::AccountCollection& accounts,
                                                 const std::string& ownerName,
                                                 const std::vector<std::int32_t>& bookings) {
  std::vector<ClearingEntry> entries;
  entries.reserve(bookings.size());
  store::TIbanDirectory foreign;
  store::LoadIbanDirectory(foreign);
  const auto foreignOf = [&](store::IbanOwner owner, std::int32_t key, std::string& iban,
                             std::string& bic) {
    if (const store::IbanSideEntry* side = foreign.Find(owner, key)) {
      iban = side->iban;
      bic = side->bic;
    }
  };
  for (std::int32_t index : bookings) {
    ClearingEntry entry;
    entry.booking = index;
    store::TBuchRecord booking;
    const store::Account* account =
        buch.ReadByKey(index, booking) ? accounts.At(booking.KONTO) : nullptr;
    if (!account || account->IsDeleted()) {
      entry.found = false;
      entries.push_back(std::move(entry));
      continue;
    }
    // The receiving side of a transfer (BETRAGTYPE 2 without a recipient name) is paid
    // by its paying side; a file with both would pay the amount twice.
    if (booking.AmountKind() == store::AmountType::kTransfer && booking.EMPFNAME.empty()) continue;
    entry.sender = {account->BankCode, account->AccountNo, ownerName, account->BankName};
    foreignOf(store::IbanOwner::kAccount, account->Number, entry.senderIban, entry.senderBic);
    entry.transfer.amount = std::fabs(booking.BETRAG);
    entry.transfer.purpose = booking.BUCHTEXT;
    std::optional<recipients::RecipientEntry> recipient;
    if (booking.EMPFTYPE == 0) {
      // A transfer to one of the user's own accounts: he is the recipient himself.
      if (const store::Account* own = accounts.At(booking.EMPFAENGER);
          own != nullptr && !own->IsDeleted()) {
        recipient.emplace();
        recipient->Name = ownerName;
        recipient->BankCode = own->BankCode;
        recipient->AccountNumber = own->AccountNo;
        foreignOf(store::IbanOwner::kAccount, own->Number, entry.recipientIban, entry.recipientBic);
      }
    } else {
      recipient = recipients::ReadRecipient(booking.EMPFAENGER);
      if (recipient)
        foreignOf(store::IbanOwner::kRecipient, recipient->Key, entry.recipientIban,
                  entry.recipientBic);
    }
    if (recipient) {
      entry.transfer.recipientName = recipient->Name;
      entry.transfer.bankCode = recipient->BankCode;
      entry.transfer.accountNo = recipient->AccountNumber;
    } else {
      // Without an entry in the list the booking's own recipient text names him; the
      // missing bank data keep the entry out of the file with a message.
      entry.transfer.recipientName = booking.EMPFNAME;
      entry.transfer.bankCode = base::EmptyDouble;
      entry.transfer.accountNo = base::EmptyDouble;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace payments
