/*
 * Turns tab-separated text into the menu tree, accelerators, toolbar buttons and hints, and
 * answers lookups on the result. The parser reads line by line, and a stack of open popups decides
 * which list receives the next entry. The first broken rule ends the parse with a message, a line
 * number and an empty table. Checks that need the whole menu, such as a hint naming an existing
 * item, wait until the last line has been read.
 */
#include "shell/menu_table.h"

#include <charconv>
#include <set>

#include "base/text_lines.h"

namespace shell {
namespace {

// Decodes \t, \s (a space) and \\; an unknown escape or a lone backslash at the end fails. A real
// tab separates fields, so a tab inside a text has to be written as \t. On failure the output
// holds the part decoded so far.
bool Unescape(std::string_view in, std::string* out) {
  out->clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '\\') {
      out->push_back(in[i]);
      continue;
    }
    if (++i == in.size()) return false;
    switch (in[i]) {
      case 't':
        out->push_back('\t');
        break;
      case 's':
        out->push_back(' ');
        break;
      case '\\':
        out->push_back('\\');
        break;
      default:
        return false;
    }
  }
  return true;
}

// The whole field must be a number: "12x" stops before the end, a value too large for int sets ec,
// and 0 or a negative number fails the last test.
bool ParseId(std::string_view text, int* id) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *id);
  return ec == std::errc() && end == text.data() + text.size() && *id > 0;
}

// Modifiers are stripped in one fixed order, each at most once, so "Shift+Ctrl+F1" is accepted and
// "Ctrl+Shift+F1" is not. What remains must be one of four named keys or F1 to F12.
bool IsKnownKey(std::string_view key) {
  std::string_view rest = key;
  for (std::string_view modifier : {"Shift+", "Ctrl+", "Alt+"}) {
    if (rest.substr(0, modifier.size()) == modifier) rest.remove_prefix(modifier.size());
  }
  if (rest == "Esc" || rest == "Enter" || rest == "Del" || rest == "Ins") return true;
  if (rest.size() >= 2 && rest.size() <= 3 && rest[0] == 'F') {
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data() + 1, rest.data() + rest.size(), n);
    // "F13" fails the range, and "F1x" fails because the number ends before the text does.
    return ec == std::errc() && end == rest.data() + rest.size() && n >= 1 && n <= 12;
  }
  return false;
}

// Walks depth first, which yields the ids in the order the entries are displayed; separators carry
// no command and are passed over.
void CollectIds(const std::vector<MenuNode>& nodes, std::vector<int>* ids) {
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::Kind::Item) ids->push_back(node.id);
    if (node.kind == MenuNode::Kind::Popup) CollectIds(node.children, ids);
  }
}

// Returns a pointer into the given nodes, so it is valid only as long as those vectors stay
// unchanged. Popups are searched but never match themselves, as their id is no command.
const MenuNode* Find(const std::vector<MenuNode>& nodes, int id) {
  for (const MenuNode& node : nodes) {
    if (node.kind == MenuNode::Kind::Item && node.id == id) return &node;
    if (node.kind == MenuNode::Kind::Popup) {
      if (const MenuNode* found = Find(node.children, id)) return found;
    }
  }
  return nullptr;
}

}  // namespace

const MenuNode* MenuTable::FindItem(int id) const {
  return Find(popups, id);
}

std::vector<int> MenuTable::ItemIds() const {
  std::vector<int> ids;
  CollectIds(popups, &ids);
  return ids;
}

std::string MenuTable::ButtonHint(int n) const {
  for (const ToolbarButtonDef& button : buttons) {
    if (button.number == n) return button.hint;
  }
  return {};
}

std::string MenuTable::MenuHint(int id) const {
  for (const MenuHintDef& hint : hints) {
    if (hint.id == id) return hint.text;
  }
  return {};
}

MenuParseResult ParseMenuTable(std::string_view text) {
  MenuParseResult result;
  // The chain of open popups; the bottom entry collects the top-level popups.
  std::vector<std::vector<MenuNode>*> open;
  std::set<int> usedIds;
  std::vector<int> hintLines;  // the line of each hint, for the check at the end
  int lineNumber = 0;
  // Sets the error at the current lineNumber and discards what was built. The pointers in the
  // stack may dangle after that, so each use must return at once.
  auto fail = [&](const std::string& message) {
    result.error = message;
    result.errorLine = lineNumber;
    result.table = MenuTable{};
    return result;
  };
  // This bottom entry is never popped. A stack size of 1 therefore means no popup is open, which
  // is what the "< 2" tests below rely on.
  open.push_back(&result.table.popups);

  base::TextLines lines(text);
  std::string_view line;
  while (lines.Next(line)) {
    lineNumber = lines.Number();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string_view> f = base::SplitFields(line, '\t');
    const std::string_view kind = f[0];
    std::string label;
    if (kind == "popup") {
      if (f.size() != 2 || !Unescape(f[1], &label) || label.empty()) {
        return fail("popup needs one text");
      }
      MenuNode node;
      node.kind = MenuNode::Kind::Popup;
      node.text = label;
      open.back()->push_back(std::move(node));
      // The address is taken after the node has moved into its list. It stays valid while the
      // popup is open, because new entries go to the innermost list and the parent list cannot
      // grow and reallocate until "end".
      open.push_back(&open.back()->back().children);
    } else if (kind == "item") {
      int id = 0;
      if (f.size() < 3 || f.size() > 4 || !ParseId(f[1], &id) || !Unescape(f[2], &label) ||
          label.empty()) {
        return fail("item needs an id and a text");
      }
      if (f.size() == 4 && f[3] != "grayed") return fail("unknown item flag");
      if (open.size() < 2) return fail("item outside a popup");
      // Ids must be unique across the whole menu, not just within one popup, since lookups go by
      // id alone.
      if (!usedIds.insert(id).second) return fail("command id used twice");
      MenuNode node;
      node.id = id;
      node.text = label;
      // The flag's spelling was checked above, so a fourth field can only mean greyed.
      node.grayed = f.size() == 4;
      open.back()->push_back(std::move(node));
    } else if (kind == "separator") {
      if (f.size() != 1) return fail("separator takes no fields");
      if (open.size() < 2) return fail("separator outside a popup");
      MenuNode node;
      node.kind = MenuNode::Kind::Separator;
      open.back()->push_back(std::move(node));
    } else if (kind == "end") {
      if (f.size() != 1) return fail("end takes no fields");
      if (open.size() < 2) return fail("end without popup");
      open.pop_back();
    } else if (kind == "accel") {
      int id = 0;
      if (f.size() != 3 || !IsKnownKey(f[1]) || !ParseId(f[2], &id)) {
        return fail("accel needs a key and an id");
      }
      // A key may send just one command, while several keys may send the same one. Keys are
      // compared as spelled.
      for (const MenuAccelerator& a : result.table.accelerators) {
        if (a.key == f[1]) return fail("key used twice");
      }
      result.table.accelerators.push_back(MenuAccelerator{std::string(f[1]), id});
    } else if (kind == "button") {
      int n = 0;
      // Unlike the other texts, a button's hint may be empty.
      if (f.size() != 3 || !ParseId(f[1], &n) || !Unescape(f[2], &label)) {
        return fail("button needs a number and a hint");
      }
      // With two buttons read, only number 3 is accepted, which rules out gaps and duplicates
      // alike.
      if (n != static_cast<int>(result.table.buttons.size()) + 1) {
        return fail("buttons must be numbered 1, 2, 3, ...");
      }
      result.table.buttons.push_back(ToolbarButtonDef{n, label});
    } else if (kind == "hint") {
      int id = 0;
      if (f.size() != 3 || !ParseId(f[1], &id) || !Unescape(f[2], &label) || label.empty()) {
        return fail("hint needs an id and a text");
      }
      // An empty answer can stand for "no hint yet" because empty hint texts were refused just
      // above.
      if (!result.table.MenuHint(id).empty()) return fail("hint given twice");
      result.table.hints.push_back(MenuHintDef{id, label});
      hintLines.push_back(lineNumber);
    } else {
      return fail("unknown kind of line");
    }
  }
  if (open.size() != 1) {
    // The missing "end" is reported one line past the last line read.
    ++lineNumber;
    return fail("popup not closed");
  }
  // Done last because a hint may stand before the item it belongs to. hintLines runs parallel to
  // hints, so the error can name the hint's own line.
  for (std::size_t i = 0; i < result.table.hints.size(); ++i) {
    if (result.table.FindItem(result.table.hints[i].id) == nullptr) {
      lineNumber = hintLines[i];
      return fail("hint for an id that is no menu item");
    }
  }
  return result;
}

}  // namespace shell
