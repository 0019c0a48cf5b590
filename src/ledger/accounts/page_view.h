#pragma once

// What the pages of the account description need from their dialog besides the field
// texts: enabling, showing and checking controls by id. The Qt pages implement it over
// their widgets, tests over a map, so every rule of the pages (their sections, defaults
// and close checks) runs without windows.

#include <string_view>

#include "platform/field_access.h"
#include "platform/message_boxes.h"

namespace ledger {

class TAccountPageView : public platform::FieldAccess {
public:
  virtual void EnableControl(int id, bool enabled) = 0;
  virtual void ShowControl(int id, bool shown) = 0;
  virtual void CheckControl(int id, bool checked) = 0;
  virtual bool IsControlChecked(int id) const = 0;

  // Checks `id` among the radio buttons first ... last and unchecks the others.
  void CheckRadio(int first, int last, int id) {
    for (int other = first; other <= last; ++other) CheckControl(other, other == id);
  }
  // The checked button among first ... last, 0 for none.
  int CheckedRadio(int first, int last) const {
    for (int id = first; id <= last; ++id) {
      if (IsControlChecked(id)) return id;
    }
    return 0;
  }
  void EnableControls(int first, int last, bool enabled) {
    for (int id = first; id <= last; ++id) EnableControl(id, enabled);
  }
};

// A close check's own refusal: `message` in the "Fehler" box with the focus on `field`;
// answers false.
inline bool RefuseField(TAccountPageView& view, int field, std::string_view message) {
  view.SetReadFieldId(field);
  platform::ShowErrorBox(view, message);
  return false;
}

}  // namespace ledger
