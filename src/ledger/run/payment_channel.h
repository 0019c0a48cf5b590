#pragma once

// The channels that carry out due payments which the user hands over in "Fällige
// Zahlungen": the printed transfer forms, the DTAUS diskette clearing and the Datex-J
// transfers. Each is built by its own subsystem, which registers its channel here; the
// pending-bookings run finds them by kind. A kind without a channel carries nothing: its
// bookings stay due and come up again in the next run.

#include <cstdint>
#include <string_view>
#include <vector>

#include "payments/payment_channel.h"
#include "platform/message_layer.h"

namespace ledger {

// The execution kinds of a booking (AKTION) that go through a channel.
enum class ChannelKind : std::uint8_t {
  kDatexJ = 1,         // the Datex-J transfer run
  kDiskClearing = 2,   // RunDiskClearing
  kTransferForms = 3,  // PrintTransferForms
};

// The channel interface lives with the channels (payments/payment_channel.h): each
// carries out the bookings handed to it inside the run's data-set step for that channel
// and answers those it carried out; the run marks them executed
// (ExecuteBookingWithParts, booking_execution.h) in the same step.
using PaymentChannel = payments::TPaymentChannel;

// Registers the channel of a kind (not owned; nullptr removes it) and answers the one it
// replaces.
PaymentChannel* SetPaymentChannel(ChannelKind kind, PaymentChannel* channel);
// The channel of the kind, nullptr while none is registered.
PaymentChannel* PaymentChannelFor(ChannelKind kind);

// The name of the kind in the messages of the run ("Datex-J", "Disketten-Clearing",
// "Überweisungsdruck").
std::string_view ChannelName(ChannelKind kind);

// Registers a channel for the lifetime of the scope (tests, a subsystem's install).
class ScopedPaymentChannel {
public:
  ScopedPaymentChannel(ChannelKind kind, PaymentChannel* channel)
      : m_kind(kind), m_previous(SetPaymentChannel(kind, channel)) {}
  ~ScopedPaymentChannel() { SetPaymentChannel(m_kind, m_previous); }
  ScopedPaymentChannel(const ScopedPaymentChannel&) = delete;
  ScopedPaymentChannel& operator=(const ScopedPaymentChannel&) = delete;

private:
  ChannelKind m_kind;
  PaymentChannel* m_previous;
};

}  // namespace ledger
