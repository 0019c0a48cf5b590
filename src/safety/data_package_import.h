#pragma once

// Taking data packages into the program: files ks*.exe on drive A: or B: or in the
// folder "tsw" of the data directory. The program does not open a package: it starts
// the data directory's "import.bat" with two arguments, the package's name and the
// source folder (with a trailing "/"), as an argument list, never through a shell, and
// waits until it has ended.
//
// Names read from the source are plain file names only; import.bat must be an ordinary
// executable file of the data directory (a link in its place is not started).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_layer.h"
#include "platform/program_starter.h"

namespace safety {

enum class PackageSource { kDriveA = 0, kDriveB = 1, kTelesoftware = 2, kNone = 3 };

inline constexpr const char* kTelesoftwareFolder = "tsw";
inline constexpr const char* kImportScript = "import.bat";

inline constexpr const char* kNoDisketteText = "Keine Diskette eingelegt oder Lesefehler!";
inline constexpr const char* kSourceFolderMissingText = "Ausgewältes Verzeichnis nicht gefunden.";
inline constexpr const char* kNoPackagesText = "Keine Dateien zum Importieren gefunden.";
inline constexpr const char* kImportScriptMissingText =
    "Die Datei import.bat des Datenverzeichnisses kann nicht gestartet werden.";
inline constexpr const char* kAttentionCaption = "Achtung";

inline constexpr int kHelpPackageDialog = 2801;
inline constexpr int kHelpPackageSourceDialog = 2800;

// Whether the source can be chosen (its radio enabled): A: and B: when mapped, the
// telesoftware folder when it can be entered.
bool PackageSourceAvailable(PackageSource source);

// The folder of the source; nullopt for kNone or an unmapped drive.
std::optional<std::filesystem::path> PackageSourceFolder(PackageSource source);

// Reads the package list of `source` (ks*.exe, sorted). nullopt after the box that says
// why (no diskette, missing folder, no packages).
std::optional<std::vector<std::string>> ReadPackageList(
    PackageSource source, platform::WindowHandle owner = platform::kNoWindow);

// The program and arguments for importing `name` from `source`; nullopt when the name is
// not a plain package name or import.bat is not an ordinary executable file.
std::optional<platform::StartRequest> PackageImportRequest(PackageSource source,
                                                           const std::string& name);

// Starts the import (hidden); 0 after a box when it could not be started.
platform::ProgramId StartPackageImport(PackageSource source, const std::string& name,
                                       platform::WindowHandle owner = platform::kNoWindow);

}  // namespace safety
