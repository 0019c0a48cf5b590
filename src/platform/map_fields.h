#pragma once

// A dialog's fields by id without widgets: what a command of kassiopa-cli fills from its
// options or its JSON before it runs the dialog's own checks on them, and what tests
// drive the field readers with. Remembers the field focused last (0 while none was): the
// field a check refused.

#include <map>
#include <string>
#include <string_view>

#include "platform/field_access.h"

namespace platform {

class TMapFields : public FieldAccess {
public:
  std::string FieldText(int id) const override {
    const auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void FocusField(int id) override { focused = id; }
  void SelectFieldText(int, int, int) override {}
  WindowHandle FieldWindow() const override { return kNoWindow; }

  std::map<int, std::string> texts;
  int focused = 0;
};

}  // namespace platform
