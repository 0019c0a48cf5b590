#pragma once

// The character sets of the statement files. MT940 comes from German banks in ISO-8859-1
// or in code page 850 (the DOS form many home-banking programs still wrote); camt is
// UTF-8 by its schema; QIF is written in the program's code page 1252 or in UTF-8. Each
// is converted to UTF-8 for the tables.

#include <optional>
#include <string>
#include <string_view>

namespace statements {

enum class StatementCharset { kLatin1, kCp850 };

// Which of the two single-byte sets an MT940 file is in: code page 850 when it holds a
// byte 0x80 ... 0x9F (control characters in ISO-8859-1, the umlauts ä ö ü Ä Ö Ü in 850),
// else ISO-8859-1. Nothing when the file is UTF-8 with characters beyond ASCII (another
// encoding than the banks give out): `where` then is the line of the first such character.
std::optional<StatementCharset> DetectMt940Charset(std::string_view bytes, int& where);

std::string Latin1ToUtf8(std::string_view bytes);
std::string Cp850ToUtf8(std::string_view bytes);

}  // namespace statements
