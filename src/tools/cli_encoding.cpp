#include "tools/cli_encoding.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string>

#include "tools/cli_command.h"

namespace tools {

std::optional<TextEncoding> ReadEncodingOption(std::optional<std::string_view> value) {
  if (!value) return TextEncoding::kUtf8;
  std::string name(*value);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "utf-8" || name == "utf8") return TextEncoding::kUtf8;
  if (name == "cp1252" || name == "windows-1252") return TextEncoding::kCp1252;
  CliError() << kEncodingOption << ": \"" << *value
             << "\" ist keine bekannte Kodierung (utf-8 oder cp1252)\n";
  return std::nullopt;
}

}  // namespace tools
