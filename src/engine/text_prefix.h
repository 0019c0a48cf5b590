#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// Where `prefix` ends in `text` when the start of `text` equals `prefix` in the letter
// comparison of `sortOrder` (the one the table's indexes are searched with: 'a' by bytes,
// every other order without regard to case or accent, ß as ss): the number of bytes of
// `text` it covers, always at a character boundary. nullopt when `text` does not start
// with `prefix` that way. A type-ahead that finds a line through the index must test its
// prefix the same way, or "Dü" finds "Duderstadt" and is then taken for no match.
std::optional<std::size_t> MatchedPrefixBytes(std::string_view text, std::string_view prefix,
                                              char sortOrder);

}  // namespace engine
