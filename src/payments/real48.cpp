#include "payments/real48.h"

#include <cmath>

namespace payments {

namespace {

constexpr int kBias = 129;
constexpr double kFractionScale = 549755813888.0;  // 2^39

}  // namespace

std::optional<Real48> ToReal48(double value) {
  if (std::isnan(value) || std::isinf(value)) return std::nullopt;
  Real48 bytes{};
  if (value == 0.0) return bytes;
  const bool negative = value < 0.0;
  int exponent = 0;
  // |value| = mantissa * 2^exponent with mantissa in [0.5, 1): 1.f = 2 * mantissa.
  const double mantissa = std::frexp(std::fabs(value), &exponent);
  int biased = exponent - 1 + kBias;
  std::uint64_t fraction =
      static_cast<std::uint64_t>(std::llround((2.0 * mantissa - 1.0) * kFractionScale));
  if (fraction >= (std::uint64_t{1} << 39)) {  // rounded up to the next power of two
    fraction = 0;
    ++biased;
  }
  if (biased > 255) return std::nullopt;
  if (biased < 1) return bytes;
  bytes[0] = static_cast<std::uint8_t>(biased);
  for (int i = 1; i <= 5; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(fraction & 0xFF);
    fraction >>= 8;
  }
  if (negative) bytes[5] |= 0x80;
  return bytes;
}

double FromReal48(std::span<const std::uint8_t, 6> bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = bytes[5] & 0x7F;
  for (int i = 4; i >= 1; --i) fraction = (fraction << 8) | bytes[static_cast<std::size_t>(i)];
  const double magnitude =
      std::ldexp(1.0 + static_cast<double>(fraction) / kFractionScale, bytes[0] - kBias);
  return (bytes[5] & 0x80) != 0 ? -magnitude : magnitude;
}

}  // namespace payments
