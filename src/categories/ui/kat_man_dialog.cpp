#include "categories/ui/kat_man_dialog.h"

#include <QListWidget>
#include <QShowEvent>

#include "base/number_text.h"
#include "categories/category_node_list.h"
#include "categories/ui/category_tree_list.h"
#include "platform/field_readers.h"
#include "platform/soft_assert.h"
#include "platform/window_messages.h"
#include "qtplatform/qt_responder.h"

namespace categories::ui {

TKatManDialog::TKatManDialog(QWidget* parent, CategoryPickerData& data)
    : TDialog(parent, kPickerResource), m_data(data), m_logic(data.mode, data.total) {
  setMinimumSize(kPickerMinWidth, kPickerMinHeight);
  auto* list = ControlAs<QListWidget>(kIdPickerTree);
  KASSIOPA_ASSERT(list != nullptr && data.choice != nullptr, return );
  m_tree = std::make_unique<TCategoryTreeList>(list, data.choice, true);
}

TKatManDialog::~TKatManDialog() = default;

void TKatManDialog::SetupDialog() {
  if (!m_tree) return;
  if (m_data.mode == PickerMode::kChoice) {
    for (int id = kFirstAmountControl; id <= kLastAmountControl; ++id) Hide(id);
    Control(kIdPickerTree)->setMinimumHeight(kChoiceTreeHeight);
  } else {
    Control(kIdPickerTree)->setMinimumHeight(kSplitTreeHeight);
  }
  ShowAmounts();
  const int selected = m_tree->Nodes().Selected();
  m_tree->Refill(selected);
  m_tree->ScrollToTop(selected);
  Focus(kIdPickerTree);
}

void TKatManDialog::showEvent(QShowEvent* event) {
  TDialog::showEvent(event);
  // Choice mode stands 280 pixels left of and 50 above where the picker would stand, so
  // that the account dialog below stays readable; never off the screen's top left.
  if (!m_moved && m_data.mode == PickerMode::kChoice) {
    m_moved = true;
    const QPoint at = pos() - QPoint(kChoiceShiftLeft, kChoiceShiftUp);
    move(std::max(0, at.x()), std::max(0, at.y()));
  }
}

void TKatManDialog::ShowAmounts() {
  SetText(kIdTotal, base::FormatMoney(m_logic.Total()));
  SetText(kIdSingle, base::FormatMoney(m_logic.Total()));
  SetText(kIdTotalLabel, m_logic.ShowsRest() ? kRestLabel : kTotalLabel);
}

bool TKatManDialog::TakePart(platform::WindowHandle receiver, bool* readFailed) {
  *readFailed = false;
  double total = m_logic.Total();
  double single = total;
  if (m_data.mode == PickerMode::kSplit) {
    if (!platform::ReadNumber(*this, kIdTotal, total, 2, nullptr, true) ||
        !platform::ReadNumber(*this, kIdSingle, single, 2, nullptr, true)) {
      *readFailed = true;
      return false;
    }
  }
  const int line = m_tree->Current();
  const CategoryNode* node = line >= 0 ? m_tree->Nodes().ItemAt(line) : nullptr;
  const bool last = m_logic.Take(node, total, single, *m_data.choice);
  if (receiver != platform::kNoWindow) {
    platform::SendMessage(receiver, platform::WM_CATEGORYCHOSEN, 0,
                          reinterpret_cast<platform::LParam>(m_data.choice));
  }
  if (!last) ShowAmounts();
  return last;
}

bool TKatManDialog::Command(int id) {
  if (id == platform::IDOK && m_tree) {
    bool failed = false;
    if (TakePart(m_data.receiver, &failed)) EndDialog(platform::IDOK);
    return true;
  }
  return TDialog::Command(id);
}

platform::LResult TKatManDialog::HandleMessage(platform::MessageId message, platform::WParam wParam,
                                               platform::LParam lParam) {
  if (message == platform::WM_CATEGORYCHOSEN && m_tree) {
    // A line dragged out of the tree: the part goes to the window it was dropped on,
    // and the picker stays open for the next.
    bool failed = false;
    TakePart(static_cast<platform::WindowHandle>(wParam), &failed);
    return 1;
  }
  return TDialog::HandleMessage(message, wParam, lParam);
}

void TKatManDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id == kIdPickerTree && event == qtplatform::ControlEvent::DoubleClicked && m_tree) {
    const int line = m_tree->Current();
    m_tree->Toggle(line);
    m_tree->ScrollToTop(line);
    return;
  }
  TDialog::ControlNotify(id, event);
}

void RegisterCategoryDialogs() {
  qtplatform::RegisterDialogRunner(
      kPickerResource, [](QWidget* parent, platform::DialogRequest& request) {
        auto* data = dynamic_cast<CategoryPickerData*>(request.data);
        KASSIOPA_ASSERT(data != nullptr && data->choice != nullptr, return -1);
        TKatManDialog dialog(parent, *data);
        return dialog.Execute();
      });
}

}  // namespace categories::ui

namespace categories::ui {

void InstallCategories(KatTableProvider kat, TreeLogSink log) {
  SetKatTableProvider(std::move(kat));
  SetTreeLogSink(std::move(log));
  RegisterCategoryDialogs();
}

}  // namespace categories::ui
