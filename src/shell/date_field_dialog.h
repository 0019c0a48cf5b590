#pragma once

// A dialog whose date fields are made at run time inside placeholder widgets of its
// resource: a .ui file cannot name the shell's date field (it needs its calendar), so the
// resource holds an empty widget where the field goes. The fields then answer the
// dialog's field operations by their control ids, as the resource's own controls do, so
// the readers and checks of the headless side see no difference.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "qtplatform/dialog.h"

namespace shell {

class TDateField;

class TDateFieldDialog : public qtplatform::TDialog {
public:
  using TDialog::TDialog;

  // The date field of control `id`, or nullptr for any other control.
  TDateField* DateField(int id) const;

  std::string FieldText(int id) const override;
  void SetFieldText(int id, std::string_view text) override;
  void FocusField(int id) override;
  void SelectFieldText(int id, int from, int to) override;

protected:
  // Makes the date field of control `id` (date form TT.MM.JJJJ, object name "date<id>")
  // in the placeholder widget named `place`; nullptr when the resource has no such
  // placeholder (a soft assert names it).
  TDateField* AddDateField(const char* place, int id);

private:
  std::vector<std::pair<int, TDateField*>> m_dateFields;
};

}  // namespace shell
