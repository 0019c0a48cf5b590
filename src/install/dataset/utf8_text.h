#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dataset {

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, nothing
// beyond U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The first `maxChars` characters of a well-formed UTF-8 text, never cut inside a
// character. The table fields count their length in characters, so a name with umlauts
// keeps as many characters as one without.
std::string CutToCharacters(std::string_view text, std::size_t maxChars);

// Characters (code points) of a well-formed UTF-8 text.
std::size_t CharacterCount(std::string_view text);

// `text` without leading and trailing blanks and tabs.
std::string_view TrimBlanks(std::string_view text);

}  // namespace dataset
