/*
 * Pads list columns by characters, not bytes, so umlauts do not shift them.
 */
#include "calculators/list_line.h"

#include "base/empty_values.h"
#include "base/number_text.h"
#include "base/utf8.h"

namespace calculators {

std::string RightAligned(const std::string& text, std::size_t width) {
  const std::size_t length = base::Utf8Length(text);
  // Compared first because the unsigned width - length would wrap for longer texts.
  return length >= width ? text : std::string(width - length, ' ') + text;
}

std::string AlignedNumber(double value, int decimals, std::size_t width) {
  if (base::IsEmpty(value)) return std::string(width, ' ');
  return RightAligned(base::FormatNumber(value, decimals, true), width);
}

}  // namespace calculators
