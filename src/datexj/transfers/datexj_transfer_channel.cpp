#include "datexj/transfers/datexj_transfer_channel.h"

#include "base/beep.h"
#include "datexj/datexj_libraries.h"
#include "datexj/learned_procedures.h"
#include "datexj/learning/learning_library_calls.h"
#include "platform/responder.h"
#include "store/booking_store.h"

namespace datexj {
namespace {

constexpr const char* kMessageCaption = "Datex-J";

void Show(std::string_view text, std::string_view caption, platform::WindowHandle parent) {
  platform::ShowMessageBox(text, caption, platform::BoxIcon::Exclamation, platform::BoxButtons::Ok,
                           parent);
}

}  // namespace

TransferRecord TransferRecordOf(const payments::ClearingEntry& entry,
                                const std::string& senderName) {
  TransferRecord r;
  r.senderName = senderName;
  r.recipientName = entry.transfer.recipientName;
  r.senderBank = entry.sender.bankName;
  r.senderBankCode = entry.sender.bankCode;
  r.senderAccount = entry.sender.accountNo;
  r.recipientBankCode = entry.transfer.bankCode;
  r.recipientAccount = entry.transfer.accountNo;
  r.amount = entry.transfer.amount < 0 ? -entry.transfer.amount : entry.transfer.amount;
  r.purpose = entry.transfer.purpose;
  r.account = static_cast<std::uint32_t>(entry.booking);
  return r;
}

std::vector<std::int32_t> SendDatexJTransfers(platform::WindowHandle parent,
                                              const std::vector<payments::ClearingEntry>& entries,
                                              const std::string& senderName,
                                              DatexJTransferHooks& hooks) {
  std::vector<std::int32_t> carried;
  if (entries.empty() || !hooks.connect) return carried;
  std::unique_ptr<DatexJConnection> connection = hooks.connect();
  if (!connection) return carried;
  const OrdinalLibrary* library = hooks.library;
  if (library == nullptr) {
    if (!BindLearningLibrary()) return carried;
    library = &LearningLibrary();
  }
  if (hooks.tans == nullptr) return carried;
  LearningHost host(connection->Terminal(), *hooks.tans, hooks.directory);
  LearningLibraryCalls calls(*library);

  // The run state: the paying account whose procedure was found last.
  bool found = false;
  TanAccount foundAccount{-1, -1};
  bool damagedShown = false;
  for (const payments::ClearingEntry& entry : entries) {
    if (!entry.found) {
      Show(kBookingMissingText, "Fehler!", parent);
      continue;
    }
    if (!connection->Terminal().Online()) break;  // the later entries are not sent
    const TransferRecord record = TransferRecordOf(entry, senderName);
    const TanAccount account{record.senderBankCode, record.senderAccount};
    if (!found || foundAccount.bankCode != account.bankCode ||
        foundAccount.accountNo != account.accountNo) {
      found = false;
      LearnedProceduresFile file = OpenLearnedProcedures(hooks.directory);
      if (file.state == LearnedFileState::kDamaged && !damagedShown) {
        damagedShown = true;
        Show("Die Datei BB.DAT der gelernten Dialoge ist beschädigt: " + file.error +
                 " Sie bleibt unverändert; Überweisungen per Datex-J sind nicht möglich.",
             kMessageCaption, parent);
      }
      if (FindProcedure(file.list, BankCodeKey(record.senderBankCode)) == nullptr) continue;
      found = true;
      foundAccount = account;
    }
    if (hooks.tans->Count(account) < 2) {
      base::Beep();
      Show(kNotEnoughTansText, kNotEnoughTansCaption, parent);
      continue;
    }
    if (!calls.Prepare(host, record, connection->ConnectionFlag())) continue;
    if (calls.Replay()) {
      carried.push_back(entry.booking);
    } else if (const std::string why = calls.LastMessage(); !why.empty()) {
      Show(why, kMessageCaption, parent);
    }
  }
  return carried;
}

std::vector<std::int32_t> TDatexJTransferChannel::Execute(platform::WindowHandle parent,
                                                          const std::vector<std::int32_t>& bookings,
                                                          store::TDataSetTransaction& step) {
  const std::optional<DatexJTransferSources> sources = m_sources ? m_sources() : std::nullopt;
  if (!sources || sources->buch == nullptr || sources->accounts == nullptr) return {};
  const std::vector<payments::ClearingEntry> entries = payments::GatherClearingEntries(
      *sources->buch, *sources->accounts, sources->senderName, bookings);
  if (m_hooks.joinStep) m_hooks.joinStep(&step);
  std::vector<std::int32_t> carried =
      SendDatexJTransfers(parent, entries, sources->senderName, m_hooks);
  if (m_hooks.joinStep) m_hooks.joinStep(nullptr);
  return carried;
}

}  // namespace datexj
