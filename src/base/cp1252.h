#pragma once

// Code page 1252 (Western European Windows) <-> UTF-8. Data files hold their texts in
// code page 1252; the program holds UTF-8 everywhere else.
//
// The five bytes that code page 1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the C1 controls U+0081 ... U+009D and back, so every byte string survives
// Cp1252ToUtf8 followed by Utf8ToCp1252 unchanged.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// The Unicode code point of a code page 1252 byte.
char32_t Cp1252ToCodePoint(std::uint8_t byte);
// The code page 1252 byte of a code point, nullopt when the code page lacks it.
std::optional<std::uint8_t> CodePointToCp1252(char32_t codePoint);

// Decodes code page 1252 bytes (every byte is one character) to UTF-8.
std::string Cp1252ToUtf8(std::string_view cp1252);

// Encodes UTF-8 to code page 1252 bytes, at most `maxChars` characters (one byte each):
// the text is cut after whole characters, never inside a UTF-8 sequence. A character
// the code page lacks becomes '?', and so does each byte of a malformed UTF-8 sequence.
std::string Utf8ToCp1252(std::string_view utf8, std::size_t maxChars = std::string_view::npos);

}  // namespace base
