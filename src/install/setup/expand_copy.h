#pragma once

// The installer's file copy, expanding SZDD-compressed files (the format of the old
// file-expansion library, read here by libmspack) and copying any other file as it is.
//
// The target is written beside its name first and renamed over it only when every
// byte is there and on disk, so a missing or damaged source, a full disk or a kill
// leaves the target folder exactly as before: the old file (or none), never half a
// file.

#include <filesystem>
#include <string>

namespace setup {

enum class CopyOutcome {
  kCopied,
  kSourceUnreadable,  // missing, unreadable or damaged compressed data
  kTargetUnwritable,  // the folder cannot be made, the file not written or renamed
};

struct CopyResult {
  CopyOutcome outcome = CopyOutcome::kCopied;
  std::string detail;  // for the log: what failed (libmspack's error among others)
  std::filesystem::path written;
};

// True when `path` starts with the SZDD signature.
bool IsSzddFile(const std::filesystem::path& path);

// Copies `source` (expanded when compressed) to `targetFolder` / `name`. A missing
// `targetFolder` is created (its parents too).
CopyResult ExpandCopy(const std::filesystem::path& source,
                      const std::filesystem::path& targetFolder, const std::string& name);

// The entry of `folder` named `name` without regard to ASCII case, else folder / name.
std::filesystem::path FindIgnoringCase(const std::filesystem::path& folder,
                                       const std::string& name);

}  // namespace setup
