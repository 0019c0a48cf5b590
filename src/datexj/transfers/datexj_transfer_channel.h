#pragma once

// The Datex-J channel of the due-bookings run. Per run one connection; per booking a
// transfer record (the booking's account as sender, the recipient, |amount|, the booking
// text) replayed by the learning library with the learned procedure of the paying
// account's bank. A booking is carried out only when the replay reports success; all
// others stay due:
//   - the booking or its account is gone: "Buchungssatz nicht vorhanden!" ("Fehler!")
//   - no procedure in "BB.DAT" for the bank: silently
//   - fewer than two TANs: "Nicht genügend TANn vorhanden, Buchung per Datex-J nicht
//     möglich." ("Achtung")
//   - the replay failed: the learning library's message ("Datex-J"), when it gives one
//   - the connection dropped: later bookings are not sent.
// "BB.DAT" is read once per paying account in a row (a missing file is created empty; a
// damaged one counts as empty, with its message once per run, and is left as it is).
//
// The TAN list: the supply is told the run's data-set step (JoinStep) while the channel
// runs, so a TAN list that goes through the data-set bracket stores its change together
// with the marks of the bookings.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "datexj/learning/transaction_number_supply.h"
#include "datexj/ordinal_library.h"
#include "datexj/tan_supply.h"
#include "datexj/transfer_record.h"
#include "datexj/transfers/datexj_connection.h"
#include "payments/disk_clearing.h"
#include "payments/payment_channel.h"

namespace store {
class AccountCollection;
class TBookingStore;
class TDataSetTransaction;
}  // namespace store

namespace datexj {

inline constexpr const char* kBookingMissingText = "Buchungssatz nicht vorhanden!";

struct DatexJTransferSources {
  store::TBookingStore* buch = nullptr;  // acquired while the run calls the channel
  const store::AccountCollection* accounts = nullptr;
  std::string senderName;  // the owner's name, one space, the owner's address line
};

struct DatexJTransferHooks {
  // Opens the run's connection; nullptr when it cannot be opened (its message shown).
  std::function<std::unique_ptr<DatexJConnection>()> connect;
  TransactionNumberSupply* tans = nullptr;  // nullptr: no TAN list, nothing is sent
  std::filesystem::path directory;          // where BB.DAT lies
  // The learning library, bound; nullptr: the program's (BindLearningLibrary).
  const OrdinalLibrary* library = nullptr;
  // Told the run's step while the channel runs, nullptr after.
  std::function<void(store::TDataSetTransaction*)> joinStep;
};

// The transfer record of an entry that was found.
TransferRecord TransferRecordOf(const payments::ClearingEntry& entry,
                                const std::string& senderName);

// Sends the entries in order; answers the bookings carried out.
std::vector<std::int32_t> SendDatexJTransfers(platform::WindowHandle parent,
                                              const std::vector<payments::ClearingEntry>& entries,
                                              const std::string& senderName,
                                              DatexJTransferHooks& hooks);

class TDatexJTransferChannel : public payments::TPaymentChannel {
public:
  using SourcesProvider = std::function<std::optional<DatexJTransferSources>()>;
  TDatexJTransferChannel(SourcesProvider sources, DatexJTransferHooks hooks)
      : m_sources(std::move(sources)), m_hooks(std::move(hooks)) {}
  std::vector<std::int32_t> Execute(platform::WindowHandle parent,
                                    const std::vector<std::int32_t>& bookings,
                                    store::TDataSetTransaction& step) override;

private:
  SourcesProvider m_sources;
  DatexJTransferHooks m_hooks;
};

}  // namespace datexj
