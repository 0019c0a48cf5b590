#pragma once

// Reading and replacing the small Datex-J files of the working directory. A file is
// replaced whole: written beside it under "<name>~new", flushed to disk, then renamed
// over the old one, so a failure leaves either the old or the new file, never a mix.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace datexj {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path);
// False when any step fails; the old file is then unchanged and no "~new" file is left.
bool ReplaceFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace datexj
