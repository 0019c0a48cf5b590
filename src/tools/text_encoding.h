#pragma once

namespace tools {

// The encoding of a text file kassiopa-cli reads: UTF-8, or code page 1252 (Windows-1252,
// as older spreadsheets write it), converted to UTF-8 as it is read.
enum class TextEncoding { kUtf8, kCp1252 };

}  // namespace tools
