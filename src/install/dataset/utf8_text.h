#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dataset {

// The first `maxChars` characters of a well-formed UTF-8 text, never cut inside a
// character. The table fields count their length in characters, so a name with umlauts
// keeps as many characters as one without.
std::string CutToCharacters(std::string_view text, std::size_t maxChars);

}  // namespace dataset
