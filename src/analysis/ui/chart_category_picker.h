#pragma once

// The category picker of the chart dialogs: "Kat_Man" in choice mode (amounts hidden,
// the tree 54 units longer, help context 2202), which stays open. Each OK sends the
// selected category to the selection dialog (WM_CATEGORYCHOSEN, lParam the choice);
// the dialog closes the picker when it has what it needs, the user when he is done.

#include "categories/category_picker.h"
#include "categories/ui/kat_man_dialog.h"

namespace analysis::ui {

inline constexpr std::int32_t kHelpChartPicker = 2202;

class TChartCategoryPicker : public categories::ui::TKatManDialog {
  Q_OBJECT

public:
  TChartCategoryPicker(QWidget* parent, categories::CategoryPickerData& data);
  bool Command(int id) override;

private:
  categories::CategoryPickerData& m_pickerData;
};

}  // namespace analysis::ui
