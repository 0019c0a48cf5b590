#pragma once

// The program group of the desktop's applications menu, driven by the command strings
// the old program manager took:
//
//   [DeleteGroup(title)]  removes the group's entries, its folder and its menu files
//   [CreateGroup(title)]  makes the group (a sub-menu named title)
//   [AddItem(command line,name,icon path,0)]
//                         adds an entry to the group created last
//
// A group lives in the user's data folder ($XDG_DATA_HOME, else ~/.local/share) as
//   applications/<id>/<item id>.desktop       the entries (desktop file id <id>-<item>)
//   desktop-directories/<id>.directory         the sub-menu's name
// and in the configuration folder ($XDG_CONFIG_HOME, else ~/.config) as
//   menus/applications-merged/<id>.menu        the sub-menu that holds the entries
// where <id> is "kassiopa-" and the title in lower-case letters and digits.
//
// Arguments are separated by ","; a part in double quotes may hold commas and blanks
// (the quotes stay, for the command line's words). The command line's words become the
// entry's Exec (quoted as the desktop entry format asks) and its first word the TryExec
// (a desktop without that program hides the entry); that word's folder is the working
// folder. The icon is the icon path with ".svg" when that file exists (the program's
// icon beside it), else the icon path's own name as a theme icon.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

struct MenuFolders {
  std::filesystem::path dataHome;    // $XDG_DATA_HOME
  std::filesystem::path configHome;  // $XDG_CONFIG_HOME
  static MenuFolders FromEnvironment();
};

class MenuGroup {
public:
  explicit MenuGroup(MenuFolders folders) : m_folders(std::move(folders)) {}

  // Carries out one command; false with a German `error` when it is not understood or
  // a file cannot be written (the files of the menu stay whole: each is written beside
  // its name and renamed).
  bool Execute(std::string_view command, std::string& error);

  bool GroupExists(std::string_view title) const;
  static std::string GroupId(std::string_view title);
  std::filesystem::path GroupFolder(std::string_view title) const;
  // The .desktop files written for the group, sorted.
  std::vector<std::filesystem::path> Entries(std::string_view title) const;

  // "[AddItem(a b,c,d,0)]" -> name "AddItem", arguments {"a b","c","d","0"}.
  static bool ParseCommand(std::string_view command, std::string& name,
                           std::vector<std::string>& arguments);
  // Words of a command line: blanks separate, double quotes group.
  static std::vector<std::string> SplitCommandLine(std::string_view line);
  // One Exec argument quoted as the desktop entry format asks.
  static std::string QuoteExecArgument(std::string_view argument);

private:
  bool DeleteGroup(const std::string& title, std::string& error);
  bool CreateGroup(const std::string& title, std::string& error);
  bool AddItem(const std::vector<std::string>& arguments, std::string& error);

  MenuFolders m_folders;
  std::string m_currentGroup;
};

}  // namespace setup
