#pragma once

// The character classes of typed input and of the program's own text files, whatever
// the locale: a blank is a space or a tab, a digit is 0 ... 9 (letters of code page 1252
// beyond ASCII are neither).

#include <string_view>

namespace base {

constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// `text` without leading and trailing blanks.
constexpr std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace base
