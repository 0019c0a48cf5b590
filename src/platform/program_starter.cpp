#include "platform/program_starter.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace platform {
namespace {

// Until a real starter is installed nothing is started: a headless run never spawns
// programs behind the back of its caller.
class RefusingStarter : public ProgramStarter {
public:
  ProgramId Start(const StartRequest&) override { return 0; }
  bool IsRunning(ProgramId) const override { return false; }
};

RefusingStarter g_refusing;
ProgramStarter* g_starter = nullptr;

bool IsExecutableFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

ProgramStarter& CurrentProgramStarter() {
  return g_starter != nullptr ? *g_starter : g_refusing;
}

ProgramStarter* SetProgramStarter(ProgramStarter* starter) {
  ProgramStarter* previous = g_starter;
  g_starter = starter;
  return previous;
}

std::optional<std::filesystem::path> FindProgram(const std::string& name,
                                                 const std::string& pathVariable) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) {
    if (IsExecutableFile(name)) return std::filesystem::path(name);
    return std::nullopt;
  }
  std::string path = pathVariable;
  if (path.empty()) {
    const char* env = std::getenv("PATH");
    path = env != nullptr ? env : "";
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    // An empty entry of PATH means the current directory; a program found there by
    // accident could be anything, so it is not searched.
    if (end > start) {
      const std::filesystem::path candidate =
          std::filesystem::path(path.substr(start, end - start)) / name;
      if (IsExecutableFile(candidate)) return candidate;
    }
    start = end + 1;
  }
  return std::nullopt;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  if (name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos) {
    return false;
  }
  if (name.find("..") != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos) return false;
  // A drive prefix ("A:") names another place, too.
  if (name.find(':') != std::string_view::npos) return false;
  return true;
}

}  // namespace platform
