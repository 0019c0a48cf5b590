#pragma once

// The installer's steps, without a window: the main window (dialog 500) and the
// command line `kassiopa-setup --target ...` both drive this class. Questions and
// messages go through the platform responder.
//
// Start reads the script DAT.LST of the first medium (copied, expanded, into the
// configuration folder beside win.ini) for the default target and the title. Install
// then carries out, in order:
//
//   1. an existing installation (the main program in the target) asks whether its data
//      are kept; Cancel stops with nothing touched;
//   2. the script's files, disk by disk, are expanded into a staging folder inside the
//      target and only then renamed into place; data files ("%") are left out when the
//      data are kept. A missing or damaged file or an unwritable target stops here with
//      the copy's message, and the target is as it was;
//   3. the terminal font as a user font, 4. win.ini's engine minimums and [fonts],
//   5. the owner's name and address into the target's user file,
//   6. the file-sharing check (platform hook), 7. the menu group (asking before an
//      existing group of another installation is replaced).
//
// Media: the files of disk n are read from the source folder; when that folder is
// named "disk1" (any case) with siblings, disk n is its sibling "disk<n>", as if the
// next diskette were put in the same drive.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "install/setup/setup_script.h"

namespace setup {

struct InstallRequest {
  std::filesystem::path source;
  std::filesystem::path target;
  std::string ownerName;
  std::string ownerAddress;  // "street number, postcode town"
};

enum class InstallResult {
  kInstalled,
  kCancelled,       // the user cancelled the first question; nothing changed
  kBusy,            // an installation runs already
  kCopyFailed,      // the script or a file; the target is unchanged
  kSettingsFailed,  // font, win.ini or user file; the files are in place
  kShareFailed,     // the files and settings are in place, the group is not
  kGroupFailed,     // a menu command failed
};

class Installer {
public:
  // Called with the current source and target file while files are copied.
  using Progress =
      std::function<void(const std::filesystem::path& from, const std::filesystem::path& to)>;

  Installer() = default;

  // Reads the script of `source`. False (fields stay empty) when DAT.LST cannot be
  // read or names no target.
  bool Start(const std::filesystem::path& source);

  const std::string& Title() const { return m_title; }
  const std::filesystem::path& InitialSource() const { return m_initialSource; }
  const std::filesystem::path& InitialTarget() const { return m_initialTarget; }
  bool Busy() const { return m_busy; }
  bool ExistingInstallation() const { return m_existing; }

  void SetProgress(Progress progress) { m_progress = std::move(progress); }

  InstallResult Install(const InstallRequest& request);

  // The menu commands of the last Install, in the order they were carried out.
  const std::vector<std::string>& MenuCommands() const { return m_menuCommands; }

  // The folder that stands in for the old Windows folder: the folder of win.ini.
  static std::filesystem::path WindowsFolder();
  // The menu commands for a group; `replace` puts a DeleteGroup first.
  static std::vector<std::string> GroupCommands(bool replace, const std::string& title,
                                                const std::filesystem::path& target,
                                                const std::string& mainProgram);

private:
  bool CopyScriptFiles(const SetupScript& script, const InstallRequest& request);
  bool WriteSettings(const std::filesystem::path& target, const InstallRequest& request);
  void Inform(std::string_view text);

  std::string m_title;
  std::string m_mainProgram;
  std::filesystem::path m_initialSource;
  std::filesystem::path m_initialTarget;
  bool m_busy = false;
  bool m_existing = false;
  bool m_copyDataFiles = true;
  bool m_replaceGroup = true;
  Progress m_progress;
  std::vector<std::string> m_menuCommands;
};

}  // namespace setup
