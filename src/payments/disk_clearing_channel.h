#pragma once

// The channel "Disketten-Clearing" of the pending-bookings run over RunDiskClearing. The
// run calls it inside the data-set step it opened for the channel; the steps that
// RunDiskClearing opens per file join that step, so every DTAUS file, its cover sheet and
// the marks of its bookings commit together with the run's agenda, or nothing does. The
// run marks the bookings the channel answers; the channel itself marks none twice.

#include <functional>
#include <optional>
#include <string>

#include "payments/payment_channel.h"

namespace store {
class AccountCollection;
class TBookingStore;
}  // namespace store

namespace payments {

struct DiskClearingSources {
  store::TBookingStore* buch = nullptr;  // acquired while the run calls the channel
  const store::AccountCollection* accounts = nullptr;
  std::string ownerName;  // the sender name of every file
};

class TDiskClearingChannel : public TPaymentChannel {
public:
  // nullopt: no data set, nothing cleared.
  using SourcesProvider = std::function<std::optional<DiskClearingSources>()>;
  explicit TDiskClearingChannel(SourcesProvider sources) : m_sources(std::move(sources)) {}
  std::vector<std::int32_t> Execute(platform::WindowHandle parent,
                                    const std::vector<std::int32_t>& bookings,
                                    store::TDataSetTransaction& step) override;

private:
  SourcesProvider m_sources;
};

}  // namespace payments
