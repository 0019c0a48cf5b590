#include "ledger/accounts/ui/category_list.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "categories/category_choice.h"
#include "categories/category_picker.h"
#include "qtplatform/qt_responder.h"
#include "store/db_table.h"
#include "store/kat_record.h"

namespace ledger::ui {

namespace {

// A path code grows by two characters a level; the root's children have two.
constexpr std::size_t kCodeCharsPerLevel = 2;

struct Line {
  std::string code;
  std::string name;
  std::int32_t index;
};

std::vector<Line> CategoryLines(store::TDbTable& kat) {
  std::vector<Line> lines;
  kat.Acquire();
  store::TDbCursor* cursor = kat.Cursor();
  store::TKatRecord record;
  if (cursor->GotoBegin() == store::kDbOk) {
    while (cursor->Next() == store::kDbOk && cursor->Read(record) == store::kDbOk) {
      if (record.ALPHAINDEX.empty()) continue;  // the root
      lines.push_back(Line{record.ALPHAINDEX, record.NAME, record.INDEX});
    }
  }
  kat.Release();
  std::sort(lines.begin(), lines.end(),
            [](const Line& a, const Line& b) { return a.code < b.code; });
  return lines;
}

}  // namespace

TCategoryListDialog::TCategoryListDialog(QWidget* parent, CategoryListData& data)
    : TDialog(parent, kCategoryListResource), m_data(data) {}

void TCategoryListDialog::SetupDialog() {
  for (const Line& line : CategoryLines(m_data.kat)) {
    const std::size_t depth = line.code.size() / kCodeCharsPerLevel;
    AddString(kIdCategoryList, std::string(2 * (depth > 0 ? depth - 1 : 0), ' ') + line.name);
    m_indexes.push_back(line.index);
  }
  if (!m_indexes.empty()) SetCurSel(kIdCategoryList, 0);
}

bool TCategoryListDialog::Validate() {
  const int line = CurSel(kIdCategoryList);
  if (line < 0 || line >= static_cast<int>(m_indexes.size())) return false;
  m_data.chosen = m_indexes[static_cast<std::size_t>(line)];
  return true;
}

void TCategoryListDialog::ControlNotify(int id, qtplatform::ControlEvent event) {
  if (id == kIdCategoryList && event == qtplatform::ControlEvent::DoubleClicked) {
    Command(platform::IDOK);
    return;
  }
  TDialog::ControlNotify(id, event);
}

bool ChooseAccountCategory(platform::WindowHandle owner, store::TDbTable& kat,
                           std::int32_t& index) {
  if (qtplatform::HasDialogRunner(categories::kPickerResource)) {
    categories::CategoryChoice choice;
    if (categories::PickCategory(owner, categories::PickerMode::kChoice, 0.0, choice) !=
            platform::IDOK ||
        choice.Index == 0) {
      return false;
    }
    index = choice.Index;
    return true;
  }
  CategoryListData data(kat);
  platform::DialogRequest request;
  request.resource = kCategoryListResource;
  request.owner = owner;
  request.data = &data;
  if (platform::RunDialog(request) != platform::IDOK || data.chosen == 0) return false;
  index = data.chosen;
  return true;
}

void RegisterCategoryListDialog() {
  qtplatform::RegisterDialogRunner(kCategoryListResource,
                                   [](QWidget* parent, platform::DialogRequest& request) {
                                     auto* data = dynamic_cast<CategoryListData*>(request.data);
                                     if (data == nullptr) return -1;
                                     TCategoryListDialog dialog(parent, *data);
                                     return dialog.Execute();
                                   });
}

}  // namespace ledger::ui
