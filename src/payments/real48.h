#pragma once

// The 6-byte floating-point format of "ueb_konf.dat" (and of EmptyReal): byte 0 is the
// exponent biased by 129 (0 means the value zero), bytes 1-5 a 39-bit fraction, least
// significant byte first, and the top bit of byte 5 the sign:
//
//   value = (-1)^sign * (1 + fraction / 2^39) * 2^(exponent - 129)
//
// 64.0 is 87 00 00 00 00 00, 14.0 is 84 00 00 00 00 60, 1.0 is 81 00 00 00 00 00.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace payments {

using Real48 = std::array<std::uint8_t, 6>;

// The nearest 48-bit real (fraction rounded half away from zero); nullopt for a value
// whose magnitude lies beyond the format's exponent range (about 1.7e38), or NaN.
// Magnitudes below the smallest normal value become zero.
std::optional<Real48> ToReal48(double value);
// Every 6-byte pattern is a value of the format.
double FromReal48(std::span<const std::uint8_t, 6> bytes);

}  // namespace payments
