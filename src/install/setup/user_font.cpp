#include "install/setup/user_font.h"

#include <cstdlib>
#include <system_error>

#include "install/setup/expand_copy.h"
#include "install/setup/run_tool.h"

namespace setup {
namespace fs = std::filesystem;

fs::path UserFontFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && *data == '/') return fs::path(data) / "fonts";
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / ".local/share/fonts";
}

bool InstallUserFont(const fs::path& font, std::string& error) {
  const fs::path folder = UserFontFolder();
  const std::string name = font.filename().string();
  // The old copy leaves the font table first, so fontconfig never sees half a file.
  std::error_code ec;
  const fs::path old = FindIgnoringCase(folder, name);
  if (fs::exists(fs::symlink_status(old, ec))) fs::remove(old, ec);
  const CopyResult copied = ExpandCopy(font, folder, name);
  if (copied.outcome != CopyOutcome::kCopied) {
    error = "Die Schrift " + name + " kann nicht nach " + folder.string() + " geschrieben werden.";
    return false;
  }
  RunTool({"fc-cache", folder.string()});
  return true;
}

}  // namespace setup
