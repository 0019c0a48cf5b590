#include "analysis/colour_sequence.h"

namespace analysis {

platform::Color PaletteColor(int index) {
  if (index < 0 || index >= static_cast<int>(kChartPalette.size())) return platform::kBlack;
  return kChartPalette[static_cast<std::size_t>(index)];
}

int PieColourSequence::Next() {
  ++m_index;
  if (m_index == 7) m_index = 9;
  if (m_index >= 15) m_index = 2;
  return m_index;
}

int ColumnColourSequence::Next() {
  ++m_index;
  if (m_index >= 7) m_index = 1;
  return m_index;
}

}  // namespace analysis
