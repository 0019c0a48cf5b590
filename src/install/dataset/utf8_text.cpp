#include "install/dataset/utf8_text.h"

#include "base/utf8.h"

namespace dataset {

std::string CutToCharacters(std::string_view text, std::size_t maxChars) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size() && chars < maxChars; ++chars) {
    const std::size_t length = base::DecodeUtf8At(text, i).length;
    i += length == 0 ? 1 : length;
  }
  return std::string(text.substr(0, i));
}

}  // namespace dataset
