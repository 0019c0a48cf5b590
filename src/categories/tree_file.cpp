#include "categories/tree_file.h"

#include <optional>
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

// Takes the names of today's KAT into a list read from the file, and NUMSONS for the lines
// that are not expanded (an expanded line counts the sons it lists). Answers why the list
// cannot be trusted: a line whose category KAT no longer has (the file outlived a restore,
// or a deletion while the setting was off) would hand a dead INDEX to whoever picks it.
std::string RefreshFromKat(CategoryNodeList& list, TCategorySource& source) {
  for (int i = 0; i < list.Count(); ++i) {
    CategoryNode& node = list.At(i);
    const std::optional<CategoryRow> row = source.Read(node.Index);
    if (!row) {
      return "Kategorie " + std::to_string(node.Index) + " '" + node.Name + "' fehlt in KAT";
    }
    node.Name = row->name;
    if (!node.Expanded) node.Sons = row->sons;
  }
  return {};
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
    } else if (list) {
      why = RefreshFromKat(*list, source);
      if (!why.empty()) list.reset();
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
