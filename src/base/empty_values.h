#pragma once

#include <array>
#include <cstdint>

#include "base/date.h"

namespace base {

// A field holding one of these values counts as "not given". Files and tables store
// them as ordinary values, so they must survive every round trip bit for bit.
inline constexpr std::int16_t EmptyInt = -32768;
inline constexpr std::int32_t EmptyLong = static_cast<std::int32_t>(0x80000000u);
// The 6-byte real as it lies in a file, lowest byte first.
inline constexpr std::array<std::uint8_t, 6> EmptyReal = {0xFF, 0x67, 0x3C, 0x9E, 0xC9, 0xFF};
inline constexpr double EmptyDouble = -1.7e308;
inline constexpr TDate EmptyDate{1, 1, 100};

constexpr bool IsEmpty(std::int16_t v) {
  return v == EmptyInt;
}
constexpr bool IsEmptyLong(std::int32_t v) {
  return v == EmptyLong;
}
constexpr bool IsEmpty(double v) {
  return v == EmptyDouble;
}
constexpr bool IsEmpty(const TDate& d) {
  return d == EmptyDate;
}

constexpr void SetEmpty(std::int16_t& v) {
  v = EmptyInt;
}
constexpr void SetEmpty(double& v) {
  v = EmptyDouble;
}
constexpr void SetEmpty(TDate& d) {
  d = EmptyDate;
}

// Absolute value and negation that leave EmptyDouble as it is, so "not given" stays
// "not given" through sign changes.
constexpr double AbsKeepEmpty(double v) {
  return IsEmpty(v) ? v : (v < 0 ? -v : v);
}
constexpr double NegateKeepEmpty(double v) {
  return IsEmpty(v) ? v : -v;
}

// x to a whole power by repeated multiplication; 1 for exponent 0. A negative exponent
// gives the reciprocal of the positive power.
constexpr double PowerInt(double x, int exponent) {
  const bool negative = exponent < 0;
  const long long n = negative ? -static_cast<long long>(exponent) : exponent;
  double result = 1.0;
  for (long long i = 0; i < n; ++i) result *= x;
  return negative ? 1.0 / result : result;
}

}  // namespace base
