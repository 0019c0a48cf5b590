#pragma once

// The character set of DTAUS records: digits, capital letters, the four umlaut and sharp
// s bytes of code page 437 and . , & - + * % / $ and the space. Bank software rejects a
// record with anything else, so every text goes through ToDtausCharset.

#include <string>
#include <string_view>

namespace payments {

inline constexpr char kDtausAe = static_cast<char>(0x8E);  // code page 437 Ä
inline constexpr char kDtausOe = static_cast<char>(0x99);  // code page 437 Ö
inline constexpr char kDtausUe = static_cast<char>(0x9A);  // code page 437 Ü
inline constexpr char kDtausSz = static_cast<char>(0xE1);  // code page 437 ß

// A UTF-8 text as DTAUS bytes: small letters become capitals, Ä/ä, Ö/ö, Ü/ü and ß their
// code page 437 bytes, a run of spaces one space (a leading one is kept), anything else is
// dropped (so "é" and "?" vanish). A malformed UTF-8 byte is dropped too.
std::string ToDtausCharset(std::string_view utf8);

// DTAUS bytes back as UTF-8 for the cover sheet and `clearing show`: the four code page
// 437 bytes as Ä, Ö, Ü and ß; any other byte outside ASCII as "?".
std::string FromDtausCharset(std::string_view dtaus);

}  // namespace payments
