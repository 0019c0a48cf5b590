#pragma once

#include <string>
#include <string_view>

namespace shell {

// `text` cut to at most `limit` characters, never inside a UTF-8 sequence.
std::string CutCharacters(std::string_view text, int limit);

}  // namespace shell
