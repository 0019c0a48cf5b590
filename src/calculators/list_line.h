#pragma once

// Pieces of the calculators' list lines, which line up in a monospaced list box.

#include <cstddef>
#include <string>

namespace calculators {

// `text` with blanks in front up to `width` characters; longer texts stay whole.
std::string RightAligned(const std::string& text, std::size_t width);

// `value` with `decimals` decimals and thousands dots, right-aligned in `width`; blanks
// for a value not given.
std::string AlignedNumber(double value, int decimals, std::size_t width);

}  // namespace calculators
