#pragma once

// A dialog's fields by id without widgets, for tests that drive the field readers and the
// dialog logic: the texts, and the field that was focused last (0 when none was).

#include <map>
#include <string>
#include <string_view>

#include "platform/field_access.h"

namespace testsupport {

class MapFields : public platform::FieldAccess {
public:
  std::string FieldText(int id) const override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetFieldText(int id, std::string_view text) override { texts[id] = std::string(text); }
  void FocusField(int id) override { focused = id; }
  void SelectFieldText(int, int, int) override {}
  platform::WindowHandle FieldWindow() const override { return platform::kNoWindow; }

  std::map<int, std::string> texts;
  int focused = 0;
};

}  // namespace testsupport
