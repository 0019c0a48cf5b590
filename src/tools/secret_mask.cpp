/*
 * Masks the bytes of secrets and decides which stored texts count as digests. MaskSecret works
 * byte by byte from the position alone, while IsDigestText eats the text from the front with
 * TakeParameter and leaves the last two parts to IsBase64.
 */
#include "tools/secret_mask.h"

#include <algorithm>

#include "base/blanks.h"

namespace tools {
namespace {

constexpr std::string_view kDigestPrefix = "$argon2id$";

// ASCII only, whatever the locale: letters of code page 1252 beyond ASCII are no digest's.
constexpr bool IsBase64Char(char c) {
  return base::IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' ||
         c == '/';
}

// Consumes `label` and the decimal number behind it from the front of `text`.
bool TakeParameter(std::string_view& text, std::string_view label) {
  // After a false the text may already have lost its label, so a caller must give up then, as
  // IsDigestText does.
  if (!text.starts_with(label)) return false;
  text.remove_prefix(label.size());
  const auto digits = std::find_if_not(text.begin(), text.end(), base::IsDigit);
  const std::size_t count = static_cast<std::size_t>(digits - text.begin());
  if (count == 0) return false;
  text.remove_prefix(count);
  return true;
}

bool IsBase64(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsBase64Char);
}

}  // namespace

std::vector<std::uint8_t> MaskSecret(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> masked(bytes.begin(), bytes.end());
  for (std::size_t i = 0; i < masked.size(); ++i) {
    // 0x80 keeps each mask byte from being zero, whatever the low seven bits are: position 0 gives
    // 0xDA, position 1 gives 0xF7.
    masked[i] ^= static_cast<std::uint8_t>(0x80 | ((0x5A + 29 * i) & 0x7F));
  }
  return masked;
}

bool IsDigestText(std::string_view text) {
  if (!text.starts_with(kDigestPrefix)) return false;
  text.remove_prefix(kDigestPrefix.size());
  if (!TakeParameter(text, "v=") || !TakeParameter(text, "$m=") || !TakeParameter(text, ",t=") ||
      !TakeParameter(text, ",p=") || !text.starts_with('$')) {
    return false;
  }
  text.remove_prefix(1);
  // A further '$' behind this one fails IsBase64.
  const std::size_t dollar = text.find('$');
  return dollar != std::string_view::npos && IsBase64(text.substr(0, dollar)) &&
         IsBase64(text.substr(dollar + 1));
}

}  // namespace tools
