#include "categories/tree_file.h"

#include <string>

#include "base/file_utils.h"
#include "base/obj_file.h"
#include "categories/category_source.h"
#include "categories/tree_log.h"
#include "safety/login.h"
#include "safety/user_record.h"

namespace categories {
namespace {

std::unique_ptr<CategoryNodeList> NewExpanded(TCategorySource& source) {
  std::unique_ptr<CategoryNodeList> list = CategoryNodeList::MakeNew(source);
  list->Expand(0, source);
  return list;
}

}  // namespace

std::unique_ptr<CategoryNodeList> LoadCategoryTree(TCategorySource& source, TreeLoad* how) {
  auto answer = [how](TreeLoad value) {
    if (how != nullptr) *how = value;
  };
  // A missing file is the normal case while the setting is off: no beep, no log line.
  if (!base::FileExists(kTreeFileName)) {
    answer(TreeLoad::kMissing);
    return NewExpanded(source);
  }
  base::TObjFile file(kTreeFileName);
  file.SetExpectedType(CategoryNodeList::kTypeNumber);
  std::unique_ptr<CategoryNodeList> list;
  std::string why;
  if (file.Load()) {
    list = file.TakeLoadedAs<CategoryNodeList>();
    if (list && !list->IsWellFormed()) {
      why = "die Zeilen passen nicht zueinander";
      list.reset();
    }
  } else {
    why = base::StreamStatusName(file.Status());
  }
  if (!list) {
    LogTreeLine(std::string(kTreeFileName) + " nicht lesbar (" + why +
                "), Kategorienbaum aus KAT neu aufgebaut");
    answer(TreeLoad::kUnreadable);
    return NewExpanded(source);
  }
  if (list->Selected() < 0) list->SetSelected(0);
  answer(TreeLoad::kLoaded);
  return list;
}

bool SaveCategoryTree(const CategoryNodeList& list) {
  base::TObjFile file(kTreeFileName);
  file.SetObject(&list);
  return file.Save();
}

bool KeepCategoryTree() {
  return safety::CurrentUserRecord().KeepCategoryTree;
}

bool SaveCategoryTreeIfKept(const CategoryNodeList& list) {
  return !KeepCategoryTree() || SaveCategoryTree(list);
}

}  // namespace categories
