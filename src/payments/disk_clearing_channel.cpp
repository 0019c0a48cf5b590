#include "payments/disk_clearing_channel.h"

#include "payments/disk_clearing.h"
#include "store/booking_store.h"

namespace payments {

std::vector<std::int32_t> TDiskClearingChannel::Execute(platform::WindowHandle parent,
                                                        const std::vector<std::int32_t>& bookings,
                                                        store::TDataSetTransaction&) {
  const std::optional<DiskClearingSources> sources = m_sources ? m_sources() : std::nullopt;
  if (!sources || sources->buch == nullptr || sources->accounts == nullptr) return {};
  const std::vector<ClearingEntry> entries =
      GatherClearingEntries(*sources->buch, *sources->accounts, sources->ownerName, bookings);
  DiskClearingHooks hooks;
  hooks.session = &sources->buch->Session();
  // The run marks what the channel answers, in the same step.
  hooks.markCarriedOut = [](std::int32_t) {};
  return RunDiskClearing(parent, entries, hooks).carriedOut;
}

}  // namespace payments
