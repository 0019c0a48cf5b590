#pragma once

#include <string>
#include <string_view>

namespace dataset {

// Decodes ISO-8859-15 (Latin-9), the encoding of the bank data's text form, to UTF-8.
// It is Latin-1 except for eight positions (0xA4 is the euro sign, 0xA6/0xA8 Š š, 0xB4/0xB8
// Ž ž, 0xBC/0xBD Œ œ, 0xBE Ÿ). Every byte is one character, so nothing can be malformed.
std::string Latin9ToUtf8(std::string_view latin9);

}  // namespace dataset
