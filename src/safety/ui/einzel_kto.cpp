/*
 * Fills a list box from the caller's lines and writes the chosen position back into the same data
 * object.
 */
#include "safety/ui/einzel_kto.h"

namespace safetyui {

// Only a reference is kept, so data must outlive the dialog.
TEinzelKto::TEinzelKto(QWidget* parent, safety::AccountChooserData& data)
    : TDialog(parent, "Einzel_Kto"), m_data(data) {}

void TEinzelKto::SetupDialog() {
  SetHelpContext(safety::kHelpAccountChooser);
  ResetContent(safety::kAccountChooserList);
  for (const safety::ChooserLine& line : m_data.lines) {
    AddString(safety::kAccountChooserList, line.name);
  }
  SetCurSel(safety::kAccountChooserList, m_data.selectedLine);
  Focus(safety::kAccountChooserList);
}

bool TEinzelKto::Validate() {
  m_data.selectedLine = CurSel(safety::kAccountChooserList);
  return true;
}

void TEinzelKto::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id != safety::kAccountChooserList) return;
  // A double click goes through the OK command instead of closing the dialog directly.
  if (event == qtplatform::ControlEvent::DoubleClicked) Command(platform::IDOK);
}

}  // namespace safetyui
