#include "install/dataset/latin9.h"

#include "base/utf8.h"

namespace dataset {

namespace {

char32_t CodePoint(unsigned char b) {
  switch (b) {
    case 0xA4:
      return 0x20AC;  // €
    case 0xA6:
      return 0x0160;  // Š
    case 0xA8:
      return 0x0161;  // š
    case 0xB4:
      return 0x017D;  // Ž
    case 0xB8:
      return 0x017E;  // ž
    case 0xBC:
      return 0x0152;  // Œ
    case 0xBD:
      return 0x0153;  // œ
    case 0xBE:
      return 0x0178;  // Ÿ
    default:
      return b;
  }
}

}  // namespace

std::string Latin9ToUtf8(std::string_view latin9) {
  std::string out;
  out.reserve(latin9.size() + latin9.size() / 8);
  for (const char c : latin9) base::AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace dataset
