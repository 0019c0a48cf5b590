#include "base/outside_link.h"

#include <algorithm>
#include <system_error>
#include <vector>

namespace base {
namespace {

namespace fs = std::filesystem;

// True when `path` (absolute, normal) is `directory` or lies below it.
bool Inside(const fs::path& path, const fs::path& directory) {
  auto p = path.begin();
  for (auto d = directory.begin(); d != directory.end(); ++d, ++p) {
    if (d->empty()) continue;  // the trailing separator of "dir/"
    if (p == path.end() || *p != *d) return false;
  }
  return true;
}

}  // namespace

std::optional<OutsideLink> FindOutsideLink(const fs::path& directory) {
  std::error_code ec;
  const fs::path home = fs::canonical(directory, ec);
  if (ec) return std::nullopt;
  std::vector<OutsideLink> found;
  fs::directory_iterator it(home, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code linkError;
    if (!it->is_symlink(linkError)) continue;
    OutsideLink link{it->path().filename().string(), fs::read_symlink(it->path(), linkError)};
    // The link's own text, resolved from the directory: weakly_canonical resolves the
    // existing part and keeps the rest as written, so a link to a file not yet made
    // elsewhere is found too, before a write would make it. (Asked about the link itself,
    // it would take a dangling link for a plain name in the directory.)
    std::error_code resolveError = linkError;
    fs::path target;
    if (!resolveError) target = fs::weakly_canonical(home / link.target, resolveError);
    if (!resolveError) link.target = target;
    if (resolveError || !Inside(target, home)) found.push_back(std::move(link));
  }
  if (found.empty()) return std::nullopt;
  return *std::min_element(
      found.begin(), found.end(),
      [](const OutsideLink& a, const OutsideLink& b) { return a.name < b.name; });
}

std::string OutsideLinkText(const OutsideLink& link) {
  return "Im Datenverzeichnis ist \"" + link.name + "\" ein Verweis auf \"" + link.target.string() +
         "\" außerhalb des Verzeichnisses. Die Daten werden nicht geöffnet, damit keine Datei "
         "außerhalb überschrieben wird; es wurde nichts geändert. Ersetzen Sie den Verweis "
         "durch die Datei selbst oder entfernen Sie ihn.";
}

}  // namespace base
