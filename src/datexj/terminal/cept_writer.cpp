#include "datexj/terminal/cept_writer.h"

#include <cstdint>

namespace datexj {
namespace {

// Reads one UTF-8 character at `at`; U+FFFD for a bad sequence.
char32_t NextCharacter(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at++]);
  if (b < 0x80) return b;
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  char32_t c = b & (0x3F >> extra);
  while (extra-- > 0) {
    if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) return U'\uFFFD';
    c = (c << 6) | (static_cast<unsigned char>(s[at++]) & 0x3F);
  }
  return c;
}

}  // namespace

CeptWriter& CeptWriter::Clear() {
  m_bytes += '\x0C';
  return *this;
}

CeptWriter& CeptWriter::At(int row, int column) {
  m_bytes += '\x1F';
  m_bytes += static_cast<char>(0x40 + row);
  m_bytes += static_cast<char>(0x40 + column);
  return *this;
}

CeptWriter& CeptWriter::Colour(int colour) {
  m_bytes += static_cast<char>(0x80 + (colour & 7));
  return *this;
}

CeptWriter& CeptWriter::Mosaic(int colour) {
  m_bytes += static_cast<char>(0x90 + (colour & 7));
  return *this;
}

CeptWriter& CeptWriter::Background() {
  m_bytes += '\x9D';
  return *this;
}

CeptWriter& CeptWriter::DoubleHeight() {
  m_bytes += '\x8D';
  return *this;
}

CeptWriter& CeptWriter::Normal() {
  m_bytes += '\x8C';
  return *this;
}

CeptWriter& CeptWriter::Raw(std::string_view bytes) {
  m_bytes += bytes;
  return *this;
}

CeptWriter& CeptWriter::ClearRow() {
  m_bytes += '\x18';
  return *this;
}

CeptWriter& CeptWriter::Cursor(bool on) {
  m_bytes += on ? '\x11' : '\x14';
  return *this;
}

CeptWriter& CeptWriter::Text(std::string_view utf8) {
  std::size_t at = 0;
  while (at < utf8.size()) {
    const char32_t c = NextCharacter(utf8, at);
    if (c >= 0x20 && c < 0x7F) {
      m_bytes += static_cast<char>(c);
      continue;
    }
    // Diaeresis (0x48) on the base letter, sharp s 0x7B, paragraph 0x27, degree 0x30.
    const char* shifted = nullptr;
    switch (c) {
      case U'ä':
        shifted =
            "\x19\x48"
            "a";
        break;
      case U'ö':
        shifted =
            "\x19\x48"
            "o";
        break;
      case U'ü':
        shifted =
            "\x19\x48"
            "u";
        break;
      case U'Ä':
        shifted =
            "\x19\x48"
            "A";
        break;
      case U'Ö':
        shifted =
            "\x19\x48"
            "O";
        break;
      case U'Ü':
        shifted =
            "\x19\x48"
            "U";
        break;
      case U'ß':
        shifted = "\x19\x7B";
        break;
      case U'§':
        shifted = "\x19\x27";
        break;
      case U'°':
        shifted = "\x19\x30";
        break;
      case U'é':
        shifted =
            "\x19\x42"
            "e";
        break;
      default:
        shifted = "?";
        break;
    }
    m_bytes += shifted;
  }
  return *this;
}

CeptWriter& CeptWriter::Status(std::string_view utf8) {
  m_bytes += "\x1F\x2F\x40\x58";
  Text(utf8);
  m_bytes += '\x18';
  m_bytes += "\x1F\x2F\x4F";
  return *this;
}

}  // namespace datexj
