#pragma once

// The sixteen colours of the charts and the two sequences through them. A sequence is a
// counter that is advanced before each use.

#include <array>

#include "platform/draw_context.h"

namespace analysis {

inline constexpr std::array<platform::Color, 16> kChartPalette = {{
    {0, 0, 0},
    {0, 0, 128},
    {0, 128, 0},
    {0, 128, 128},
    {128, 0, 0},
    {128, 0, 128},
    {128, 128, 0},
    {192, 192, 192},
    {127, 127, 127},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {255, 255, 255},
}};

inline constexpr platform::Color kLightGray = kChartPalette[7];
inline constexpr platform::Color kGray = kChartPalette[8];
inline constexpr platform::Color kBlue = kChartPalette[9];

platform::Color PaletteColor(int index);  // index 0 ... 15; others give black

// Pie slices and line series: the bright colours 9 ... 14, then the dark ones 2 ... 6
// (7 becomes 9, 15 becomes 2), so no slice is black, gray or white. Started at 8 it
// yields 9, 10, 11, 12, 13, 14, 2, 3, 4, 5, 6, 9, ...
class PieColourSequence {
public:
  explicit PieColourSequence(int start) : m_index(start) {}
  int Next();

private:
  int m_index;
};

// Columns and bars: the dark colours 1 ... 6 over and over (7 or more becomes 1); each
// front face takes the bright twin (+ 8). Started at 8 it yields 1, 2, 3, 4, 5, 6, 1, ...
class ColumnColourSequence {
public:
  explicit ColumnColourSequence(int start) : m_index(start) {}
  int Next();

private:
  int m_index;
};

}  // namespace analysis
