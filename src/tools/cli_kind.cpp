#include "tools/cli_kind.h"

#include <algorithm>

#include "base/data_dir.h"
#include "base/file_utils.h"

namespace tools {

namespace {

// Function-local, so kinds registered from static initialisers of other files find it
// constructed whatever the order of initialisation.
std::vector<CliKind>& Kinds() {
  static std::vector<CliKind> kinds;
  return kinds;
}

}  // namespace

void RegisterCliKind(CliKind kind) {
  std::vector<CliKind>& kinds = Kinds();
  for (CliKind& known : kinds) {
    if (base::SameNameIgnoringCase(known.pattern, kind.pattern)) {
      known = std::move(kind);
      return;
    }
  }
  kinds.push_back(std::move(kind));
}

const CliKind* FindCliKind(std::string_view fileName) {
  // A kind named exactly wins over a wildcard pattern that also matches.
  for (const CliKind& kind : Kinds()) {
    if (base::SameNameIgnoringCase(fileName, kind.pattern)) return &kind;
  }
  for (const CliKind& kind : Kinds()) {
    if (base::MatchesDosPattern(fileName, kind.pattern)) return &kind;
  }
  return nullptr;
}

std::vector<std::string> CliKindPatterns() {
  std::vector<std::string> patterns;
  for (const CliKind& kind : Kinds()) patterns.push_back(kind.pattern);
  std::sort(patterns.begin(), patterns.end());
  return patterns;
}

}  // namespace tools
