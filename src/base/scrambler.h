#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base {

// The text scrambler of the stored access data and TAN lists: a repeating XOR with a key
// stream derived from a key. Scrambling and unscrambling are one operation. The position
// in the stream is kept between calls, so texts scrambled one after another under one key
// must be unscrambled in the same order after one SetKey with the same key. Texts and keys
// are bytes (the files keep code page 1252); a key may hold any byte, zero included.
//
// This hides data from a casual look at the file; it is no encryption.
class TScrambler {
public:
  // Derives the key stream from `key` (its first 255 bytes) and moves to the stream's
  // start. An empty key switches scrambling off.
  void SetKey(std::string_view key);

  // Each byte XORed with the stream at the current position, which moves on by one per
  // byte and wraps to the start. Without a key the text comes back unchanged.
  std::string Scramble(std::string_view text);
  std::string Unscramble(std::string_view text) { return Scramble(text); }

private:
  std::string m_stream;
  std::size_t m_position = 0;  // 0-based index into m_stream
};

}  // namespace base
