#pragma once

// The pages' controls without a dialog: texts, enabled, shown and checked states by id.
// kassiopa-cli fills one with the values of an account to add (the texts as a user
// would type them, the radios and check boxes checked) and runs the same page rules and
// close checks as the dialogs; the tests drive the rules through it.
//
//   ledger::TAccountFieldView view;
//   ledger::TAccountGeneralPage page(account, accounts);
//   page.Setup(view);
//   view.SetFieldText(ledger::general_id::kName, "Giro");
//   ...
//   if (page.Close(view)) ledger::StoreNewAccount(data, account);

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "ledger/accounts/page_view.h"

namespace ledger {

// Every control starts enabled, shown and unchecked.
class TAccountFieldView : public TAccountPageView {
public:
  std::string FieldText(int id) const override {
    const auto it = m_texts.find(id);
    return it == m_texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override { m_texts[id] = std::string(text); }
  void FocusField(int id) override { m_focused = id; }
  void SelectFieldText(int, int, int) override {}
  platform::WindowHandle FieldWindow() const override { return platform::kNoWindow; }
  void EnableControl(int id, bool enabled) override { Put(m_disabled, id, !enabled); }
  void ShowControl(int id, bool shown) override { Put(m_hidden, id, !shown); }
  void CheckControl(int id, bool checked) override { Put(m_checked, id, checked); }
  bool IsControlChecked(int id) const override { return m_checked.count(id) != 0; }

  bool IsEnabled(int id) const { return m_disabled.count(id) == 0; }
  bool IsShown(int id) const { return m_hidden.count(id) == 0; }
  // The field a failed check put the focus on (0 while none).
  int Focused() const { return m_focused; }

private:
  static void Put(std::set<int>& set, int id, bool in) {
    if (in) {
      set.insert(id);
    } else {
      set.erase(id);
    }
  }

  std::map<int, std::string> m_texts;
  std::set<int> m_disabled;
  std::set<int> m_hidden;
  std::set<int> m_checked;
  int m_focused = 0;
};

}  // namespace ledger
