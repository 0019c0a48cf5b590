#pragma once

// The option --encoding of the commands that read a text file (import-bookings,
// add-account): "utf-8" (the default) or "cp1252".

#include <optional>
#include <string_view>

#include "tools/text_encoding.h"

namespace tools {

inline constexpr std::string_view kEncodingOption = "--encoding";

// The encoding the option's value names (UTF-8 when it is not given); nullopt after a
// German message for an unknown name.
std::optional<TextEncoding> ReadEncodingOption(std::optional<std::string_view> value);

}  // namespace tools
