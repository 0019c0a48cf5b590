#pragma once

// Writing a result file (a PDF, a picture) so that a full disk or a failed write never
// leaves a truncated file under the real name, nor replaces a good one: the bytes go to
// "<name>.part", which is synced, checked and then renamed over the name; the folder is
// synced after the rename, so the new name survives a crash as well.

#include <cstddef>
#include <filesystem>
#include <functional>

namespace base {

// "<file>.part".
std::filesystem::path PartFileOf(const std::filesystem::path& file);

// Syncs `part` to disk, asks `complete` whether its bytes are a whole document, then
// renames it to `file` and syncs the folder. Removes `part` whenever it answers false;
// `file` is then exactly as before.
bool FinishPartFile(const std::filesystem::path& part, const std::filesystem::path& file,
                    const std::function<bool(const std::filesystem::path&)>& complete);

// Writes `size` bytes to `file` (created or emptied, never through a symlink); false
// when any of them could not be written. The file may then hold a part.
bool WriteWholeFile(const std::filesystem::path& file, const void* data, std::size_t size);

// A PDF file whose end is there: "%%EOF" after a "startxref" in its last kilobyte. A
// writer that ran out of disk stops before its trailer.
bool IsCompletePdf(const std::filesystem::path& file);

}  // namespace base
