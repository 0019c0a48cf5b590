#pragma once

// Texts of the account pages. Account names and bank names are cut by characters, not
// bytes: the pages and the account list count what the user sees.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/empty_values.h"
#include "base/number_text.h"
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

// An amount as the pages show it (two decimals, thousands dots); nothing for an empty one.
inline std::string MoneyText(double value) {
  return base::IsEmpty(value) ? std::string() : base::FormatNumber(value, 2);
}

// An account number or bank code as its digits; nothing for an empty one.
inline std::string WholeNumberText(double value) {
  return base::IsEmpty(value) ? std::string() : base::FormatNumber(value, 0, false);
}

}  // namespace ledger
