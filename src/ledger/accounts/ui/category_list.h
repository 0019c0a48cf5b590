#pragma once

// Choosing the category of interest or fee postings. The category picker "Kat_Man" is
// used once the program has it; until then a plain list of the KAT categories in tree
// order ("Konto_Kat") stands in.

#include <cstdint>
#include <vector>

#include "platform/responder.h"
#include "qtplatform/dialog.h"

namespace store {
class TDbTable;
}

namespace ledger::ui {

inline constexpr const char* kCategoryListResource = "Konto_Kat";
inline constexpr int kIdCategoryList = 100;

class CategoryListData : public platform::DialogData {
public:
  explicit CategoryListData(store::TDbTable& k) : kat(k) {}
  store::TDbTable& kat;
  std::int32_t chosen = 0;  // INDEX of the chosen category after OK
};

// The plain list: every category but the root, indented by its depth.
class TCategoryListDialog : public qtplatform::TDialog {
public:
  TCategoryListDialog(QWidget* parent, CategoryListData& data);

protected:
  void SetupDialog() override;
  bool Validate() override;
  void ControlNotify(int id, qtplatform::ControlEvent event) override;

private:
  CategoryListData& m_data;
  std::vector<std::int32_t> m_indexes;
};

// Lets the user choose a category over `owner`; true with its INDEX in `index`.
bool ChooseAccountCategory(platform::WindowHandle owner, store::TDbTable& kat, std::int32_t& index);

void RegisterCategoryListDialog();

}  // namespace ledger::ui
