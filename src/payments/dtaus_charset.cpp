#include "payments/dtaus_charset.h"

#include "base/utf8.h"

namespace payments {

namespace {

bool KeptAsIs(char32_t c) {
  if ((c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z')) return true;
  switch (c) {
    case U'.':
    case U',':
    case U'&':
    case U'-':
    case U'+':
    case U'*':
    case U'%':
    case U'/':
    case U'$':
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ToDtausCharset(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const base::Utf8Sequence seq = base::DecodeUtf8At(utf8, pos);
    if (seq.length == 0) {
      ++pos;
      continue;
    }
    pos += seq.length;
    const char32_t c = seq.codePoint;
    if (KeptAsIs(c)) {
      out.push_back(static_cast<char>(c));
    } else if (c >= U'a' && c <= U'z') {
      out.push_back(static_cast<char>(c - U'a' + U'A'));
    } else if (c == U'Ä' || c == U'ä') {
      out.push_back(kDtausAe);
    } else if (c == U'Ö' || c == U'ö') {
      out.push_back(kDtausOe);
    } else if (c == U'Ü' || c == U'ü') {
      out.push_back(kDtausUe);
    } else if (c == U'ß') {
      out.push_back(kDtausSz);
    } else if (c == U' ') {
      if (out.empty() || out.back() != ' ') out.push_back(' ');
    }
  }
  return out;
}

std::string FromDtausCharset(std::string_view dtaus) {
  std::string out;
  out.reserve(dtaus.size());
  for (char ch : dtaus) {
    switch (ch) {
      case kDtausAe:
        out += "Ä";
        break;
      case kDtausOe:
        out += "Ö";
        break;
      case kDtausUe:
        out += "Ü";
        break;
      case kDtausSz:
        out += "ß";
        break;
      default:
        out.push_back(static_cast<unsigned char>(ch) < 0x80 ? ch : '?');
    }
  }
  return out;
}

}  // namespace payments
