#pragma once

// Copying one file of a backup or a restore whole: in blocks of 61440 bytes through one
// buffer, asking before every block whether the user cancelled (the dialog lets its
// window messages run there). The source is opened without following a link (a link
// planted on a medium leads nowhere), so is the target; the target is synced before it
// counts as written. A copy that fails leaves no part of the target behind.

#include <filesystem>

#include "safety/backup_media.h"

namespace safety {

inline constexpr std::size_t kCopyBlockSize = 61440;

enum class CopyFailure { kNone, kRead, kWrite, kCancelled };

struct CopyResult {
  CopyFailure failure = CopyFailure::kNone;
  int error = 0;  // errno of the failed operation
  explicit operator bool() const { return failure == CopyFailure::kNone; }
};

// `from` empty: writes an empty `to` (a data file that does not exist, see
// backup_file_sets.h).
CopyResult CopyWholeFile(const std::filesystem::path& from, const std::filesystem::path& to,
                         TMediaQuestions& questions);

}  // namespace safety
