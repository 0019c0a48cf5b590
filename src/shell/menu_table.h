#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One entry of menu 100: a popup with its entries, a command item or a separator.
struct MenuNode {
  enum class Kind { Popup, Item, Separator };
  Kind kind = Kind::Item;
  int id = 0;                      // items only
  std::string text;                // popups and items; "&" marks the mnemonic, "\t" the key column
  bool grayed = false;             // items greyed in the resource itself
  std::vector<MenuNode> children;  // popups only
};

// An accelerator: a key as "Shift+F1", "F1", "Esc", "Alt+F4" and the command it sends.
struct MenuAccelerator {
  std::string key;
  int id = 0;
};

// The hint of a command that HelpList.DAT has no room for: the file holds 43 hints and the
// menu has more commands. HelpList.DAT's hint wins where both have one.
struct MenuHintDef {
  int id = 0;
  std::string text;
};

// A toolbar button (1-based) and its hint text.
struct ToolbarButtonDef {
  int number = 0;
  std::string hint;
};

// Menu 100, the accelerator table and the toolbar, as one table read from
// resources/menu/menu100.tsv.
struct MenuTable {
  std::vector<MenuNode> popups;
  std::vector<MenuAccelerator> accelerators;
  std::vector<ToolbarButtonDef> buttons;
  std::vector<MenuHintDef> hints;

  // The item with this command id anywhere in the menu, or nullptr.
  const MenuNode* FindItem(int id) const;
  // Every command id of the menu in menu order.
  std::vector<int> ItemIds() const;
  // Hint of toolbar button n, or "".
  std::string ButtonHint(int n) const;
  // The resource's own hint of command `id`, or "".
  std::string MenuHint(int id) const;
};

struct MenuParseResult {
  MenuTable table;
  std::string error;  // empty when the text is sound
  int errorLine = 0;  // 1-based line of the error
  bool Ok() const { return error.empty(); }
};

// Parses the text of menu100.tsv (format in its head). Rejects unknown kinds, ids that
// are not positive numbers, a command id used twice, items outside a popup, unbalanced
// popups, bad escapes and toolbar numbers out of order.
MenuParseResult ParseMenuTable(std::string_view text);

}  // namespace shell
