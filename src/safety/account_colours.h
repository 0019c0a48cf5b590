#pragma once

// The colours of the account list by colour index 1-15 (the sixteen-colour palette
// without white).

#include <array>
#include <cstdint>

namespace safety {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr int kFirstColourIndex = 1;
inline constexpr int kLastColourIndex = 15;

inline constexpr std::array<Rgb, kLastColourIndex> kAccountColours = {{
    {0, 0, 0},        // 1
    {128, 0, 0},      // 2
    {0, 128, 0},      // 3
    {128, 128, 0},    // 4
    {0, 0, 128},      // 5
    {128, 0, 128},    // 6
    {0, 128, 128},    // 7
    {128, 128, 128},  // 8
    {192, 192, 192},  // 9
    {255, 0, 0},      // 10
    {0, 255, 0},      // 11
    {255, 255, 0},    // 12
    {0, 0, 255},      // 13
    {255, 0, 255},    // 14
    {0, 255, 255},    // 15
}};

// The colour of index 1-15. A damaged file may hold another index; it shows as colour 1
// (black) without changing the stored value.
constexpr Rgb AccountColour(int index) {
  if (index < kFirstColourIndex || index > kLastColourIndex) return kAccountColours[0];
  return kAccountColours[static_cast<std::size_t>(index - 1)];
}

}  // namespace safety
