#pragma once

// The installation script DAT.LST: a profile file (key names without regard to case)
//
//   [Target]   drive=<default target folder>         required
//   [MainProg] File=<main program in the target>
//   [Title]    WinTitle=<caption, menu group and item title>
//   [Disks]    ndisk=<number of disks>
//   [Disk n]   file m=<name>[%|*]                    m = 1, 2, ... on every disk
//   [Path n]   PathName m=<sub-folder>\              ".\" or empty: the target itself
//
// A disk's list ends at the first m with neither key; only one of the two is an error.
// "%" marks a data file (kept when the user keeps an installation's data), "*" a file
// copied always; the marker is not part of the name.
//
// The script comes from removable media, so it is checked whole before anything is
// copied: unknown sections and keys (a key past the end of a list included, which
// would silently drop a file), file names that are not plain names and sub-folders
// that climb out of the target or are absolute are refused with a German message.

#include <optional>
#include <string>
#include <vector>

#include "platform/profile.h"

namespace setup {

struct ScriptFile {
  int disk = 0;           // 1-based
  int index = 0;          // m, 1-based on its disk
  std::string name;       // without the marker; a plain file name
  bool dataFile = false;  // "%"
  std::string subFolder;  // '/'-separated, relative to the target; empty: the target
};

struct SetupScript {
  std::string target;       // [Target] drive
  std::string mainProgram;  // [MainProg] File (may be empty)
  std::string title;        // [Title] WinTitle (may be empty)
  int diskCount = 0;
  std::vector<ScriptFile> files;  // in the order the copy takes them
};

struct ScriptReading {
  std::optional<SetupScript> script;
  std::string error;  // German, when script is empty
};

// Reads the whole script. `needFileList` false reads only [Target], [MainProg] and
// [Title] (the start of the installer, which must show its fields even before the
// file list is checked).
ScriptReading ReadSetupScript(const platform::Profile& profile, bool needFileList = true);

// "KTO_TAN\" or "a/b/" -> "KTO_TAN" / "a/b"; nullopt for "..", absolute paths, drive
// colons or names that are not plain.
std::optional<std::string> CheckedSubFolder(const std::string& pathName);

}  // namespace setup
