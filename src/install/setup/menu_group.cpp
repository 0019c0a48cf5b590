#include "install/setup/menu_group.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace setup {
namespace fs = std::filesystem;
namespace {

fs::path EnvironmentFolder(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value != nullptr && *value == '/') return value;
  const char* home = std::getenv("HOME");
  return fs::path(home != nullptr ? home : "") / fallback;
}

bool WriteWhole(const fs::path& path, const std::string& content, std::string& error) {
  std::error_code ec;
  fs::create_directories(path.parent_path(), ec);
  const fs::path temporary = path.parent_path() / ("." + path.filename().string() + "~");
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out) {
      fs::remove(temporary, ec);
      error = "Der Menüeintrag " + path.string() + " kann nicht geschrieben werden.";
      return false;
    }
  }
  fs::rename(temporary, path, ec);
  if (ec) {
    fs::remove(temporary, ec);
    error = "Der Menüeintrag " + path.string() + " kann nicht geschrieben werden.";
    return false;
  }
  return true;
}

// A value of a desktop entry: no line breaks; "\" escaped as the format asks.
std::string EntryValue(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out;
}

std::string XmlText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Trimmed(std::string_view text) {
  std::size_t from = 0;
  std::size_t to = text.size();
  while (from < to && text[from] == ' ') ++from;
  while (to > from && text[to - 1] == ' ') --to;
  return std::string(text.substr(from, to - from));
}

}  // namespace

MenuFolders MenuFolders::FromEnvironment() {
  return MenuFolders{EnvironmentFolder("XDG_DATA_HOME", ".local/share"),
                     EnvironmentFolder("XDG_CONFIG_HOME", ".config")};
}

std::string MenuGroup::GroupId(std::string_view title) {
  std::string id = "kassiopa";
  bool newWord = true;
  for (const char c : title) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x80 && std::isalnum(u) != 0) {
      if (newWord) id += '-';
      newWord = false;
      id += static_cast<char>(std::tolower(u));
    } else {
      newWord = true;
    }
  }
  return id;
}

fs::path MenuGroup::GroupFolder(std::string_view title) const {
  return m_folders.dataHome / "applications" / GroupId(title);
}

bool MenuGroup::GroupExists(std::string_view title) const {
  std::error_code ec;
  return fs::exists(GroupFolder(title), ec) ||
         fs::exists(m_folders.dataHome / "desktop-directories" / (GroupId(title) + ".directory"),
                    ec);
}

std::vector<fs::path> MenuGroup::Entries(std::string_view title) const {
  std::vector<fs::path> entries;
  std::error_code ec;
  for (fs::directory_iterator it(GroupFolder(title), ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().extension() == ".desktop") entries.push_back(it->path());
  }
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool MenuGroup::ParseCommand(std::string_view command, std::string& name,
                             std::vector<std::string>& arguments) {
  arguments.clear();
  const std::string text = Trimmed(command);
  if (text.size() < 4 || text.front() != '[' || text.back() != ']') return false;
  const std::size_t open = text.find('(');
  if (open == std::string::npos || text[text.size() - 2] != ')') return false;
  name = Trimmed(std::string_view(text).substr(1, open - 1));
  const std::string_view inner = std::string_view(text).substr(open + 1, text.size() - open - 3);
  std::string current;
  bool quoted = false;
  for (const char c : inner) {
    if (c == '"') {
      quoted = !quoted;
      current += c;
    } else if (c == ',' && !quoted) {
      arguments.push_back(Trimmed(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (quoted) return false;
  arguments.push_back(Trimmed(current));
  return !name.empty();
}

std::vector<std::string> MenuGroup::SplitCommandLine(std::string_view line) {
  std::vector<std::string> words;
  std::string current;
  bool quoted = false;
  bool any = false;
  for (const char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) words.push_back(current);
      current.clear();
      any = false;
    } else {
      current += c;
      any = true;
    }
  }
  if (any) words.push_back(current);
  return words;
}

std::string MenuGroup::QuoteExecArgument(std::string_view argument) {
  static constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool plain = !argument.empty() && argument.find_first_of(kReserved) == std::string::npos &&
                     argument.find('=') == std::string::npos;
  std::string out;
  for (const char c : argument) {
    if (c == '%') {
      out += "%%";
    } else if (!plain && (c == '"' || c == '`' || c == '$' || c == '\\')) {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return plain ? out : "\"" + out + "\"";
}

bool MenuGroup::Execute(std::string_view command, std::string& error) {
  std::string name;
  std::vector<std::string> arguments;
  if (!ParseCommand(command, name, arguments)) {
    error = "Der Menübefehl " + std::string(command) + " ist nicht verständlich.";
    return false;
  }
  std::string lower = name;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "deletegroup" && arguments.size() == 1) return DeleteGroup(arguments[0], error);
  if (lower == "creategroup" && arguments.size() == 1) return CreateGroup(arguments[0], error);
  if (lower == "additem" && arguments.size() >= 1 && arguments.size() <= 4) {
    return AddItem(arguments, error);
  }
  error = "Der Menübefehl " + std::string(command) + " ist nicht verständlich.";
  return false;
}

bool MenuGroup::DeleteGroup(const std::string& title, std::string& error) {
  const std::string id = GroupId(title);
  std::error_code ec;
  fs::remove_all(GroupFolder(title), ec);
  if (!ec) fs::remove(m_folders.dataHome / "desktop-directories" / (id + ".directory"), ec);
  if (!ec) fs::remove(m_folders.configHome / "menus" / "applications-merged" / (id + ".menu"), ec);
  if (ec) {
    error = "Die Programmgruppe " + title + " kann nicht entfernt werden.";
    return false;
  }
  if (m_currentGroup == title) m_currentGroup.clear();
  return true;
}

bool MenuGroup::CreateGroup(const std::string& title, std::string& error) {
  if (title.empty()) {
    error = "Die Programmgruppe hat keinen Namen.";
    return false;
  }
  const std::string id = GroupId(title);
  std::error_code ec;
  fs::create_directories(GroupFolder(title), ec);
  const std::string directory =
      "[Desktop Entry]\nType=Directory\nName=" + EntryValue(title) + "\nIcon=applications-office\n";
  // A merged menu file: the menu parsers read it without a document type declaration.
  const std::string menu =
      "<Menu>\n  <Name>Applications</Name>\n  <Menu>\n    <Name>" +
      XmlText(id) + "</Name>\n    <Directory>" + XmlText(id) +
      ".directory</Directory>\n    <Include>\n      <Category>X-" + XmlText(id) +
      "</Category>\n    </Include>\n  </Menu>\n</Menu>\n";
  if (ec ||
      !WriteWhole(m_folders.dataHome / "desktop-directories" / (id + ".directory"), directory,
                  error) ||
      !WriteWhole(m_folders.configHome / "menus" / "applications-merged" / (id + ".menu"), menu,
                  error)) {
    if (error.empty()) error = "Die Programmgruppe " + title + " kann nicht angelegt werden.";
    return false;
  }
  m_currentGroup = title;
  return true;
}

bool MenuGroup::AddItem(const std::vector<std::string>& arguments, std::string& error) {
  if (m_currentGroup.empty()) {
    error = "Vor einem Programmeintrag muß eine Programmgruppe angelegt werden.";
    return false;
  }
  const std::vector<std::string> words = SplitCommandLine(arguments[0]);
  if (words.empty()) {
    error = "Der Programmeintrag hat keine Befehlszeile.";
    return false;
  }
  const fs::path program = words.front();
  std::string title =
      arguments.size() > 1 && !arguments[1].empty() ? arguments[1] : program.stem().string();
  if (title.size() >= 2 && title.front() == '"' && title.back() == '"') {
    title = title.substr(1, title.size() - 2);
  }
  const std::string iconPath = arguments.size() > 2 && !arguments[2].empty()
                                   ? SplitCommandLine(arguments[2]).front()
                                   : program.string();
  std::error_code ec;
  std::string icon;
  if (fs::is_regular_file(iconPath + ".svg", ec)) {
    icon = iconPath + ".svg";
  } else if (const std::string ext = fs::path(iconPath).extension().string();
             (ext == ".svg" || ext == ".png") && fs::is_regular_file(iconPath, ec)) {
    icon = iconPath;
  } else {
    icon = fs::path(iconPath).stem().string();
  }

  std::string exec;
  for (const std::string& word : words) {
    if (!exec.empty()) exec += ' ';
    exec += QuoteExecArgument(word);
  }
  const std::string id = GroupId(m_currentGroup);
  std::string entry = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=" + EntryValue(title) +
                      "\nExec=" + EntryValue(exec) + "\nTryExec=" + EntryValue(words.front()) +
                      "\nIcon=" + EntryValue(icon) + "\nTerminal=false\nCategories=Office;X-" + id +
                      ";\n";
  if (program.is_absolute() && program.has_parent_path()) {
    entry += "Path=" + EntryValue(program.parent_path().string()) + "\n";
  }
  // The item's words without the group's "kassiopa-" prefix.
  const std::string itemId = GroupId(title);
  const fs::path file =
      GroupFolder(m_currentGroup) /
      ((itemId.size() > 9 ? itemId.substr(9) : std::string("eintrag")) + ".desktop");
  return WriteWhole(file, entry, error);
}

}  // namespace setup
