#include "base/scrambler.h"

#include <cstdint>

namespace base {
namespace {

constexpr std::size_t kMaxKeyLength = 255;
// A short key is doubled until the stream is longer than this, so short keys do not
// repeat after a few bytes.
constexpr std::size_t kMinStreamLength = 112;

constexpr std::uint8_t RotateLeft(std::uint8_t c, unsigned n) {
  n %= 8;
  return n == 0 ? c : static_cast<std::uint8_t>((c << n) | (c >> (8 - n)));
}

}  // namespace

void TScrambler::SetKey(std::string_view key) {
  m_position = 0;
  m_stream.assign(key.substr(0, kMaxKeyLength));
  if (m_stream.empty()) return;
  while (m_stream.size() <= kMinStreamLength) m_stream += m_stream;
  // Positions count from 1: the byte at position i is mixed with itself rotated by
  // i mod 8, which makes every eighth byte 0.
  for (std::size_t i = 0; i < m_stream.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(m_stream[i]);
    m_stream[i] = static_cast<char>(RotateLeft(c, static_cast<unsigned>((i + 1) % 8)) ^ c);
  }
}

std::string TScrambler::Scramble(std::string_view text) {
  std::string out(text);
  if (m_stream.empty()) return out;
  for (char& c : out) {
    c = static_cast<char>(static_cast<std::uint8_t>(c) ^
                          static_cast<std::uint8_t>(m_stream[m_position]));
    if (++m_position == m_stream.size()) m_position = 0;
  }
  return out;
}

}  // namespace base
