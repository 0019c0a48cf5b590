#pragma once

// A text in double quotes, readable on one line and as a JSON string: the quote and the
// backslash get a backslash, line feed, carriage return and tab are written \n, \r and
// \t, every other control character (below 0x20, and 0x7F) \u00XX. Other bytes, UTF-8
// sequences included, stay as they are.

#include <string>
#include <string_view>

namespace base {

std::string QuotedString(std::string_view text);

}  // namespace base
