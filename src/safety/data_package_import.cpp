#include "safety/data_package_import.h"

#include <algorithm>
#include <system_error>

#include <unistd.h>

#include "base/beep.h"
#include "base/data_dir.h"
#include "base/file_utils.h"
#include "platform/drives.h"
#include "platform/responder.h"

namespace safety {
namespace {

namespace fs = std::filesystem;

std::optional<char> DriveLetterOf(PackageSource source) {
  if (source == PackageSource::kDriveA) return 'A';
  if (source == PackageSource::kDriveB) return 'B';
  return std::nullopt;
}

void Attention(const char* text, platform::WindowHandle owner) {
  platform::MessageBoxRequest request{
      kAttentionCaption,        text,  platform::BoxIcon::Exclamation,
      platform::BoxButtons::Ok, owner, true};
  platform::ShowMessageBox(request);
}

bool IsPackageName(std::string_view name) {
  return base::IsPlainFileName(name) && base::MatchesDosPattern(name, "ks*.exe");
}

}  // namespace

bool PackageSourceAvailable(PackageSource source) {
  if (const auto letter = DriveLetterOf(source)) return platform::DriveExists(*letter);
  if (source == PackageSource::kTelesoftware) return base::DirExists(kTelesoftwareFolder);
  return false;
}

std::optional<fs::path> PackageSourceFolder(PackageSource source) {
  if (const auto letter = DriveLetterOf(source)) return platform::DriveFolder(*letter);
  if (source == PackageSource::kTelesoftware) return base::ResolveDataFile(kTelesoftwareFolder);
  return std::nullopt;
}

std::optional<std::vector<std::string>> ReadPackageList(PackageSource source,
                                                        platform::WindowHandle owner) {
  if (const auto letter = DriveLetterOf(source)) {
    if (!platform::DriveSpaceOf(*letter)) {
      Attention(kNoDisketteText, owner);
      return std::nullopt;
    }
  }
  const std::optional<fs::path> folder = PackageSourceFolder(source);
  std::error_code error;
  if (!folder || !fs::is_directory(*folder, error)) {
    base::Beep();
    Attention(kSourceFolderMissingText, owner);
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (auto it = fs::directory_iterator(*folder, error); !error && it != fs::directory_iterator();
       it.increment(error)) {
    std::error_code typeError;
    if (!fs::is_regular_file(it->symlink_status(typeError)) || typeError) continue;
    const std::string name = it->path().filename().string();
    if (IsPackageName(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  if (names.empty()) {
    base::Beep();
    Attention(kNoPackagesText, owner);
    return std::nullopt;
  }
  return names;
}

std::optional<platform::StartRequest> PackageImportRequest(PackageSource source,
                                                           const std::string& name) {
  if (!IsPackageName(name)) return std::nullopt;
  const std::optional<fs::path> folder = PackageSourceFolder(source);
  if (!folder) return std::nullopt;
  const std::optional<fs::path> script = base::ResolveDataFile(kImportScript);
  std::error_code error;
  if (!script || !fs::is_regular_file(fs::symlink_status(*script, error)) ||
      ::access(script->c_str(), X_OK) != 0) {
    return std::nullopt;
  }
  platform::StartRequest request;
  request.program = *script;
  std::string from = folder->string();
  if (from.empty() || from.back() != '/') from += '/';
  request.arguments = {name, from};
  request.workingDirectory = base::DataDirectory();
  return request;
}

platform::ProgramId StartPackageImport(PackageSource source, const std::string& name,
                                       platform::WindowHandle owner) {
  const std::optional<platform::StartRequest> request = PackageImportRequest(source, name);
  const platform::ProgramId id = request ? platform::StartProgram(*request) : 0;
  if (id == 0) Attention(kImportScriptMissingText, owner);
  return id;
}

}  // namespace safety
