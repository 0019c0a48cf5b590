#include "install/setup_command_line.h"

#include <iostream>
#include <system_error>

#include "install/setup/expand_copy.h"
#include "install/setup/installer.h"
#include "install/setup/setup_texts.h"

namespace setup {
namespace fs = std::filesystem;

std::optional<CommandLine> ParseCommandLine(int argc, char** argv, std::string& error) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = "Zur Option " + option + " fehlt der Wert.";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string text;
    if (option == "--yes") {
      line.yes = true;
    } else if (option == "--help" || option == "-h") {
      line.help = true;
    } else if (option == "--source") {
      if (!value(text)) return std::nullopt;
      line.source = text;
    } else if (option == "--target") {
      if (!value(text)) return std::nullopt;
      line.target = fs::path(text);
    } else if (option == "--owner") {
      if (!value(line.owner)) return std::nullopt;
    } else if (option == "--address") {
      if (!value(line.address)) return std::nullopt;
    } else {
      error = "Unbekannte Option " + option + ".";
      return std::nullopt;
    }
  }
  if (line.target && !line.yes) {
    error = "Ohne Fenster installiert kassiopa-setup nur mit --yes.";
    return std::nullopt;
  }
  if (!line.target && (line.yes || !line.owner.empty() || !line.address.empty())) {
    error = "--yes, --owner und --address gehören zu --target.";
    return std::nullopt;
  }
  return line;
}

fs::path DefaultSource(const fs::path& fallback) {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path folder = self.parent_path();
    if (fs::is_regular_file(FindIgnoringCase(folder, std::string(kScriptName)), ec)) return folder;
  }
  return fallback;
}

int RunWithoutWindow(const CommandLine& line) {
  Installer installer;
  if (!installer.Start(line.source)) {
    std::cerr << "kassiopa-setup: " << kFileNotFound << " (" << (line.source / kScriptName).string()
              << ")\n";
    return 2;
  }
  InstallRequest request;
  request.source = line.source;
  request.target = *line.target;
  request.ownerName = line.owner;
  request.ownerAddress = line.address;
  switch (installer.Install(request)) {
    case InstallResult::kInstalled:
      return 0;
    case InstallResult::kCancelled:
    case InstallResult::kBusy:
    case InstallResult::kCopyFailed:
      return 2;
    default:
      return 1;
  }
}

}  // namespace setup
