#pragma once

// UTF-8 sequences, checked the strict way: no overlong forms, no surrogates, nothing
// beyond U+10FFFF, no sequence cut off by the end of the text. Every reader of UTF-8 in
// the program (code page 1252 conversion, the delivered-data sources, the string table
// generator, the JSON reader) goes through these, so they agree on what is well-formed.

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// One sequence of a UTF-8 text: its length in bytes, 0 when the bytes at the position
// are malformed (then `codePoint` means nothing).
struct Utf8Sequence {
  std::size_t length = 0;
  char32_t codePoint = 0;
};

// The sequence that starts at text[pos]; pos < text.size().
Utf8Sequence DecodeUtf8At(std::string_view text, std::size_t pos);

// True when every byte of `text` belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view text);

// Number of characters (code points; a malformed byte counts as one) of a UTF-8 text.
std::size_t Utf8Length(std::string_view utf8);

// Appends the UTF-8 form of a code point (at most U+10FFFF, no surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace base
