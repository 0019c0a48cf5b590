#pragma once

// A dialog without widgets for the reader tests: field texts by id, and what the
// readers did to focus and selection.

#include <map>
#include <optional>
#include <string>

#include "platform/field_access.h"

namespace platformtest {

struct Selection {
  int id = 0;
  int from = 0;
  int to = 0;
  friend bool operator==(const Selection&, const Selection&) = default;
};

class FakeFields : public platform::FieldAccess {
public:
  static constexpr platform::WindowHandle kWindow = 4711;

  std::string FieldText(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override {
    texts[id] = std::string(text);
    ++writes;
  }
  void FocusField(int id) override { focus = id; }
  void SelectFieldText(int id, int from, int to) override { selection = Selection{id, from, to}; }
  platform::WindowHandle FieldWindow() const override { return kWindow; }

  std::map<int, std::string> texts;
  int focus = 0;
  std::optional<Selection> selection;
  int writes = 0;
};

}  // namespace platformtest
