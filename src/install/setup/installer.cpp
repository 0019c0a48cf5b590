#include "install/setup/installer.h"

#include <cctype>
#include <cstdlib>
#include <system_error>

#include "base/data_dir.h"
#include "install/setup/engine_settings.h"
#include "install/setup/expand_copy.h"
#include "install/setup/menu_group.h"
#include "install/setup/setup_texts.h"
#include "install/setup/share_setup.h"
#include "install/setup/user_font.h"
#include "platform/profile.h"
#include "platform/responder.h"
#include "platform/window_messages.h"
#include "safety/user_file.h"

namespace setup {
namespace fs = std::filesystem;
namespace {

constexpr const char* kStagingName = ".kassiopa-setup.$$$";

fs::path ExpandHome(const std::string& text) {
  if (text == "~" || text.rfind("~/", 0) == 0) {
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "") /
           text.substr(std::min<std::size_t>(2, text.size()));
  }
  return text;
}

// A path for a menu command: in double quotes when it holds a blank or a comma.
std::string CommandPath(const fs::path& path) {
  const std::string text = path.string();
  return text.find_first_of(" ,") == std::string::npos ? text : "\"" + text + "\"";
}

bool IsElf(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  unsigned char head[4] = {};
  const bool elf = std::fread(head, 1, 4, file) == 4 && head[0] == 0x7F && head[1] == 'E' &&
                   head[2] == 'L' && head[3] == 'F';
  std::fclose(file);
  return elf;
}

// The folder holding disk n's files (see installer.h).
fs::path DiskFolder(const fs::path& source, int disk) {
  const fs::path folder = source.filename().empty() ? source.parent_path() : source;
  std::string name = folder.filename().string();
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (name != "disk1") return folder;
  const std::string first = folder.filename().string();
  return folder.parent_path() / (first.substr(0, 4) + std::to_string(disk));
}

class DataDirectoryScope {
public:
  explicit DataDirectoryScope(const fs::path& folder) : m_previous(base::DataDirectorySetting()) {
    base::SetDataDirectory(folder);
  }
  ~DataDirectoryScope() { base::SetDataDirectory(m_previous); }
  DataDirectoryScope(const DataDirectoryScope&) = delete;
  DataDirectoryScope& operator=(const DataDirectoryScope&) = delete;

private:
  fs::path m_previous;
};

}  // namespace

fs::path Installer::WindowsFolder() {
  return platform::ProfilePath().parent_path();
}

bool Installer::Start(const fs::path& source) {
  m_title.clear();
  m_mainProgram.clear();
  m_initialSource.clear();
  m_initialTarget.clear();
  const fs::path script = FindIgnoringCase(source, std::string(kScriptName));
  const CopyResult copied = ExpandCopy(script, WindowsFolder(), std::string(kScriptName));
  if (copied.outcome != CopyOutcome::kCopied) return false;
  platform::Profile profile;
  if (!profile.Load(copied.written)) return false;
  const ScriptReading reading = ReadSetupScript(profile, false);
  if (!reading.script) return false;
  m_initialSource = source;
  m_initialTarget = ExpandHome(reading.script->target);
  m_mainProgram = reading.script->mainProgram;
  m_title = reading.script->title;
  return true;
}

void Installer::Inform(std::string_view text) {
  platform::ShowMessageBox(text, m_title, platform::BoxIcon::Information);
}

std::vector<std::string> Installer::GroupCommands(bool replace, const std::string& title,
                                                  const fs::path& target,
                                                  const std::string& mainProgram) {
  // xdg-open stands in for the old word processor that opened the notes, the desktop
  // theme's text editor icon for its program icon.
  const std::string viewer = "xdg-open";
  const std::string viewerIcon = "accessories-text-editor";
  const std::string program = CommandPath(target / mainProgram);
  std::vector<std::string> commands;
  if (replace) commands.push_back("[DeleteGroup(" + title + ")]");
  commands.push_back("[CreateGroup(" + title + ")]");
  commands.push_back("[AddItem(" + program + "," + title + "," + program + ",0)]");
  commands.push_back("[AddItem(" + viewer + " " + CommandPath(target / "LIESMICH.TXT") +
                     ", Lies Mich, " + viewerIcon + ", 0)]");
  commands.push_back("[AddItem(" + viewer + " " + CommandPath(target / "KS_NEU.TXT") +
                     ", Das ist Neu, " + viewerIcon + ", 0)]");
  return commands;
}

bool Installer::CopyScriptFiles(const SetupScript& script, const InstallRequest& request) {
  const fs::path staging = request.target / kStagingName;
  std::error_code ec;
  fs::remove_all(staging, ec);
  const bool madeTarget = !fs::exists(request.target, ec);
  auto fail = [&](std::string_view message) {
    fs::remove_all(staging, ec);
    if (madeTarget) fs::remove(request.target, ec);  // only when still empty
    Inform(message);
    return false;
  };
  if (madeTarget) fs::create_directories(request.target, ec);
  fs::create_directories(staging, ec);
  if (ec || !fs::is_directory(staging, ec)) return fail(kFileNotWritten);

  // First every file into the staging folder, so that a missing disk or file leaves
  // the target as it was.
  struct Staged {
    fs::path staged;
    fs::path folder;
    std::string name;
  };
  std::vector<Staged> staged;
  int disk = 1;
  for (const ScriptFile& file : script.files) {
    while (disk < file.disk) {
      ++disk;
      Inform(InsertDiskText(disk));
    }
    if (file.dataFile && !m_copyDataFiles) continue;
    const fs::path from = FindIgnoringCase(DiskFolder(request.source, file.disk), file.name);
    const fs::path folder =
        file.subFolder.empty() ? request.target : request.target / file.subFolder;
    if (m_progress) m_progress(from, folder / file.name);
    const fs::path stagingFolder = file.subFolder.empty() ? staging : staging / file.subFolder;
    const CopyResult copied = ExpandCopy(from, stagingFolder, file.name);
    if (copied.outcome == CopyOutcome::kSourceUnreadable) return fail(kFileNotFound);
    if (copied.outcome == CopyOutcome::kTargetUnwritable) return fail(kFileNotWritten);
    if (IsElf(copied.written)) {
      fs::permissions(copied.written,
                      fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add, ec);
    }
    staged.push_back({copied.written, folder, file.name});
  }
  while (disk < script.diskCount) {
    ++disk;
    Inform(InsertDiskText(disk));
  }

  // Then each into place, the file it replaces moved aside first, so that a rename that
  // fails half-way puts every file already replaced back: the target is as before.
  struct Placed {
    fs::path target;
    fs::path aside;  // empty: there was no file before
  };
  std::vector<Placed> placed;
  const fs::path asideFolder = staging / "$alt$";
  fs::create_directories(asideFolder, ec);
  auto rollBack = [&]() {
    std::error_code ignored;
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
      if (it->aside.empty()) {
        fs::remove(it->target, ignored);
      } else {
        fs::rename(it->aside, it->target, ignored);
      }
    }
    return fail(kFileNotWritten);
  };
  for (std::size_t i = 0; i < staged.size(); ++i) {
    const Staged& file = staged[i];
    fs::create_directories(file.folder, ec);
    const fs::path target = FindIgnoringCase(file.folder, file.name);
    Placed step{target, {}};
    if (fs::exists(fs::symlink_status(target, ec))) {
      step.aside = asideFolder / std::to_string(i);
      fs::rename(target, step.aside, ec);
      if (ec) return rollBack();
    }
    fs::rename(file.staged, target, ec);
    if (ec) {
      if (!step.aside.empty()) fs::rename(step.aside, target, ec);
      return rollBack();
    }
    placed.push_back(step);
  }
  fs::remove_all(staging, ec);
  return true;
}

bool Installer::WriteSettings(const fs::path& target, const InstallRequest& request) {
  const fs::path font = FindIgnoringCase(target, kFontFile);
  std::error_code ec;
  const bool haveFont = fs::is_regular_file(font, ec);
  std::string error;
  if (haveFont && !InstallUserFont(font, error)) {
    Inform(error);
    return false;
  }

  platform::Profile profile;
  const fs::path winIni = platform::ProfilePath();
  if (!profile.Load(winIni)) {
    Inform("Die Datei " + winIni.string() + " kann nicht gelesen werden.");
    return false;
  }
  ApplyEngineMinimums(profile);
  if (haveFont) WriteFontEntry(profile);
  if (!profile.Save(winIni)) {
    Inform("Die Datei " + winIni.string() + " kann nicht geschrieben werden.");
    return false;
  }

  safety::UserRecord record;
  if (safety::LoadUserFile(fs::absolute(target).string(), record) != base::StreamStatus::kOk) {
    Inform("Die Benutzerdatei Kassiopa.grp in " + target.string() + " kann nicht gelesen werden.");
    return false;
  }
  record.OwnerName = request.ownerName;
  record.OwnerAddress = request.ownerAddress;
  DataDirectoryScope scope(fs::absolute(target));
  if (safety::SaveUserFile(record) != base::StreamStatus::kOk) {
    Inform("Die Benutzerdatei Kassiopa.grp in " + target.string() +
           " kann nicht geschrieben werden.");
    return false;
  }
  return true;
}

InstallResult Installer::Install(const InstallRequest& given) {
  if (m_busy) return InstallResult::kBusy;
  m_busy = true;
  struct BusyEnd {
    bool& busy;
    ~BusyEnd() { busy = false; }
  } busyEnd{m_busy};
  m_copyDataFiles = true;
  m_menuCommands.clear();

  InstallRequest request = given;
  std::error_code ec;
  request.source = fs::absolute(request.source, ec);
  request.target = fs::absolute(ExpandHome(request.target.string()), ec);

  platform::Profile scriptProfile;
  const fs::path scriptPath = FindIgnoringCase(WindowsFolder(), std::string(kScriptName));
  if (!scriptProfile.Load(scriptPath) || !fs::exists(scriptPath, ec)) {
    Inform(kFileNotFound);
    return InstallResult::kCopyFailed;
  }
  const ScriptReading reading = ReadSetupScript(scriptProfile);
  if (!reading.script) {
    Inform(reading.error);
    return InstallResult::kCopyFailed;
  }
  const SetupScript& script = *reading.script;
  const std::string mainProgram =
      script.mainProgram.empty() ? std::string(kProgramName) : script.mainProgram;

  m_existing = fs::is_regular_file(FindIgnoringCase(request.target, mainProgram), ec);
  if (m_existing) {
    const int answer =
        platform::ShowMessageBox(kKeepDataQuestion, kCaption, platform::BoxIcon::Question,
                                 platform::BoxButtons::YesNoCancel);
    if (answer == platform::IDCANCEL) {
      m_existing = false;
      return InstallResult::kCancelled;
    }
    m_copyDataFiles = answer != platform::IDYES;
  }

  if (!CopyScriptFiles(script, request)) return InstallResult::kCopyFailed;
  if (!WriteSettings(request.target, request)) return InstallResult::kSettingsFailed;
  if (!EnsureShare()) return InstallResult::kShareFailed;

  MenuGroup group(MenuFolders::FromEnvironment());
  const std::string title = script.title.empty() ? std::string(kCaption) : script.title;
  m_replaceGroup = true;
  if (group.GroupExists(title) && !m_existing) {
    m_replaceGroup =
        platform::ShowMessageBox(kReplaceGroupQuestion, kCaption, platform::BoxIcon::Question,
                                 platform::BoxButtons::YesNo) == platform::IDYES;
  }
  for (const std::string& command :
       GroupCommands(m_replaceGroup, title, request.target, mainProgram)) {
    std::string error;
    if (!group.Execute(command, error)) {
      Inform(error);
      return InstallResult::kGroupFailed;
    }
    m_menuCommands.push_back(command);
  }
  return InstallResult::kInstalled;
}

}  // namespace setup
