/*
 * Turns OK in the category tree into a message to the receiver while the picker stays open. The
 * selected node is copied into the choice record the opener supplied through CategoryPickerData,
 * and the message carries that record's address.
 */
#include "analysis/ui/chart_category_picker.h"

#include "categories/category_node.h"
#include "categories/category_node_list.h"
#include "categories/ui/category_tree_list.h"
#include "platform/window_messages.h"

namespace analysis::ui {

TChartCategoryPicker::TChartCategoryPicker(QWidget* parent, categories::CategoryPickerData& data)
    : TKatManDialog(parent, data), m_pickerData(data) {
  SetHelpContext(kHelpChartPicker);
}

bool TChartCategoryPicker::Command(int id) {
  if (id != platform::IDOK) return TKatManDialog::Command(id);
  const int line = Tree().Current();
  const categories::CategoryNode* node = line >= 0 ? Tree().Nodes().ItemAt(line) : nullptr;
  // With no line selected, OK still counts as handled, so the base class does not get it and
  // nothing is sent.
  if (node == nullptr || m_pickerData.choice == nullptr) return true;
  m_pickerData.choice->Name = node->Name;
  m_pickerData.choice->Index = node->Index;
  m_pickerData.choice->Sons = node->Sons;
  m_pickerData.choice->Final = true;
  // Sent, not posted: the receiver may end this picker while it handles the choice.
  platform::SendMessage(m_pickerData.receiver, platform::WM_CATEGORYCHOSEN, 0,
                        reinterpret_cast<platform::LParam>(m_pickerData.choice));
  return true;
}

}  // namespace analysis::ui
