/*
 * Cuts UTF-8 text by counting the bytes that start a character.
 */
#include "shell/text_cut.h"

namespace shell {

std::string CutCharacters(std::string_view text, int limit) {
  int characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      // Cutting before the next lead byte keeps the last character whole.
      if (characters == limit) return std::string(text.substr(0, i));
      ++characters;
    }
  }
  return std::string(text);
}

}  // namespace shell
