#pragma once

// Symbolic links in the data directory that lead out of it. The program reads and writes
// its data files by name in the data directory; a link planted there in the place of a
// data file, the lock file or the log would make it read foreign data or overwrite a
// file elsewhere. Such a member is refused before anything is opened; links that stay
// inside the directory (a second spelling of a name) are fine.

#include <filesystem>
#include <optional>
#include <string>

namespace base {

struct OutsideLink {
  std::string name;              // the member's name in the directory
  std::filesystem::path target;  // where the link leads (resolved as far as it exists)
};

// The first member of `directory` (in name order) that is a symbolic link whose target
// lies outside the directory, or that cannot be resolved; nullopt when there is none or
// the directory cannot be read (opening it then fails with its own message).
std::optional<OutsideLink> FindOutsideLink(const std::filesystem::path& directory);

// The German message for such a member: names it and its target, and says that nothing
// was opened or changed.
std::string OutsideLinkText(const OutsideLink& link);

}  // namespace base
