#pragma once

// Account names and bank names are cut by characters, not bytes: the pages and the
// account list count what the user sees.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/utf8.h"

namespace ledger {

// The first `limit` characters (code points; a malformed byte counts as one) of `text`.
inline std::string FirstCharacters(std::string_view text, std::size_t limit) {
  std::size_t pos = 0;
  for (std::size_t n = 0; n < limit && pos < text.size(); ++n) {
    pos += std::max<std::size_t>(1, base::DecodeUtf8At(text, pos).length);
  }
  return std::string(text.substr(0, pos));
}

}  // namespace ledger
