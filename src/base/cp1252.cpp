#include "base/cp1252.h"

#include <array>

#include "base/utf8.h"

namespace base {
namespace {

// Code points of the bytes 0x80 ... 0x9F. The bytes the code page leaves undefined
// stand for the C1 control of the same value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char32_t Cp1252ToCodePoint(std::uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80];
  return byte;
}

std::optional<std::uint8_t> CodePointToCp1252(char32_t codePoint) {
  if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
    return static_cast<std::uint8_t>(codePoint);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == codePoint) return static_cast<std::uint8_t>(0x80 + i);
  }
  return std::nullopt;
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() + cp1252.size() / 4);
  for (char c : cp1252) AppendUtf8(out, Cp1252ToCodePoint(static_cast<std::uint8_t>(c)));
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, std::size_t maxChars) {
  std::string out;
  out.reserve(utf8.size() < maxChars ? utf8.size() : maxChars);
  std::size_t pos = 0;
  while (pos < utf8.size() && out.size() < maxChars) {
    // A malformed sequence becomes one '?' per byte.
    const Utf8Sequence sequence = DecodeUtf8At(utf8, pos);
    const std::optional<std::uint8_t> byte =
        sequence.length == 0 ? std::nullopt : CodePointToCp1252(sequence.codePoint);
    out.push_back(byte ? static_cast<char>(*byte) : '?');
    pos += sequence.length == 0 ? 1 : sequence.length;
  }
  return out;
}

}  // namespace base
