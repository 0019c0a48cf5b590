#pragma once

#include <compare>
#include <cstdint>

namespace base {

// The program's date record. In object streams it is 4 bytes: day, month, then the
// year as a little-endian 16-bit number. It carries no time zone.
struct TDate {
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint16_t year = 0;

  // Two dates compare as one 32-bit value: year in the high half, then month, then day.
  constexpr std::uint32_t Packed() const {
    return (std::uint32_t{year} << 16) | (std::uint32_t{month} << 8) | std::uint32_t{day};
  }
  friend constexpr bool operator==(const TDate& a, const TDate& b) {
    return a.Packed() == b.Packed();
  }
  friend constexpr std::strong_ordering operator<=>(const TDate& a, const TDate& b) {
    return a.Packed() <=> b.Packed();
  }
};

}  // namespace base
