#include "engine/collation_p.h"
#include "engine/text_prefix.h"

#include <cstdint>

namespace engine {

namespace {

// Reads one code point of UTF-8; a malformed byte is taken as the code point of its
// own value, so every byte string has an order.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int extra = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return b0;
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return b0;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return b0;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

// Folds one code point for the dictionary order; a second letter (ß -> ss, æ -> ae)
// goes to `second`, else it is set to 0.
char32_t Fold(char32_t c, char32_t& second) {
  second = 0;
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
  if (c < 0xC0 || c > 0xFF) return c;
  switch (c) {
    case 0xC6:
    case 0xE6:
      second = 'e';
      return 'a';  // Æ æ
    case 0xDF:
      second = 's';
      return 's';  // ß
    case 0xC7:
    case 0xE7:
      return 'c';
    case 0xD0:
    case 0xF0:
      return 'd';
    case 0xD1:
    case 0xF1:
      return 'n';
    case 0xD7:
    case 0xF7:
      return c;  // × ÷
    case 0xDE:
    case 0xFE:
      return 0xFE;  // Þ þ
    case 0xDD:
    case 0xFD:
    case 0xFF:
      return 'y';
    default:
      break;
  }
  const char32_t lower = c < 0xE0 ? c + 0x20 : c;
  if (lower >= 0xE0 && lower <= 0xE5) return 'a';
  if (lower >= 0xE8 && lower <= 0xEB) return 'e';
  if (lower >= 0xEC && lower <= 0xEF) return 'i';
  if ((lower >= 0xF2 && lower <= 0xF6) || lower == 0xF8) return 'o';
  if (lower >= 0xF9 && lower <= 0xFC) return 'u';
  return lower;
}

class FoldedReader {
public:
  explicit FoldedReader(std::string_view s) : m_s(s) {}
  bool AtEnd() const { return m_pending == 0 && m_i >= m_s.size(); }
  char32_t Next() {
    if (m_pending != 0) {
      const char32_t c = m_pending;
      m_pending = 0;
      return c;
    }
    return Fold(NextCodePoint(m_s, m_i), m_pending);
  }

private:
  std::string_view m_s;
  std::size_t m_i = 0;
  char32_t m_pending = 0;
};

int CompareBytes(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

bool IsKnownSortOrder(char letter) {
  return letter == 'a' || letter == 'i' || letter == 'n' || letter == 'd' || letter == 's';
}

int CompareText(std::string_view a, std::string_view b, char sortOrder) {
  if (sortOrder == 'a') return CompareBytes(a, b);
  FoldedReader ra(a);
  FoldedReader rb(b);
  while (!ra.AtEnd() && !rb.AtEnd()) {
    const char32_t ca = ra.Next();
    const char32_t cb = rb.Next();
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (!ra.AtEnd()) return 1;
  if (!rb.AtEnd()) return -1;
  return CompareBytes(a, b);
}

std::optional<std::size_t> MatchedPrefixBytes(std::string_view text, std::string_view prefix,
                                              char sortOrder) {
  if (sortOrder == 'a') {
    if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
    return prefix.size();
  }
  FoldedReader wanted(prefix);
  std::size_t i = 0;
  while (!wanted.AtEnd()) {
    if (i >= text.size()) return std::nullopt;
    char32_t second = 0;
    const char32_t first = Fold(NextCodePoint(text, i), second);
    if (first != wanted.Next()) return std::nullopt;
    // A prefix may end inside a letter that folds to two ("Stras" of "Straße").
    if (second != 0 && !wanted.AtEnd() && second != wanted.Next()) return std::nullopt;
  }
  return i;
}

}  // namespace engine
