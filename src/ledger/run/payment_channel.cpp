#include "ledger/run/payment_channel.h"

#include <array>

namespace ledger {

namespace {

std::array<PaymentChannel*, 4>& Channels() {
  static std::array<PaymentChannel*, 4> channels{};
  return channels;
}

std::size_t Slot(ChannelKind kind) {
  return static_cast<std::size_t>(kind) & 3u;
}

}  // namespace

PaymentChannel* SetPaymentChannel(ChannelKind kind, PaymentChannel* channel) {
  PaymentChannel* previous = Channels()[Slot(kind)];
  Channels()[Slot(kind)] = channel;
  return previous;
}

PaymentChannel* PaymentChannelFor(ChannelKind kind) {
  return Channels()[Slot(kind)];
}

std::string_view ChannelName(ChannelKind kind) {
  switch (kind) {
    case ChannelKind::kDatexJ:
      return "Datex-J";
    case ChannelKind::kDiskClearing:
      return "Disketten-Clearing";
    case ChannelKind::kTransferForms:
      return "Überweisungsdruck";
  }
  return "";
}

}  // namespace ledger
