#include "categories/category_manager.h"

#include "categories/category_codes.h"
#include "categories/category_tree_check.h"
#include "categories/tree_file.h"
#include "store/data_set_transaction.h"
#include "store/kat_table.h"

namespace categories {

TCategoryManager::TCategoryManager(CategoryNodeList& nodes, TCategorySource& source,
                                   const CategoryManagerSources& sources)
    : m_sources(sources), m_nodes(&nodes), m_source(&source) {}

TCategoryManager::TCategoryManager(const CategoryManagerSources& sources) : m_sources(sources) {
  m_ownSource = std::make_unique<TKatCategorySource>(*sources.kat);
  m_ownNodes = LoadCategoryTree(*m_ownSource);
  m_source = m_ownSource.get();
  m_nodes = m_ownNodes.get();
}

TCategoryManager::~TCategoryManager() {
  m_ownNodes.reset();
  m_ownSource.reset();
}

int TCategoryManager::FatherLine(int line) const {
  if (line <= 0 || line >= m_nodes->Count()) return -1;
  const int depth = m_nodes->At(line).Depth;
  for (int i = line - 1; i >= 0; --i) {
    if (m_nodes->At(i).Depth < depth) return i;
  }
  return -1;
}

int TCategoryManager::LineOf(std::int32_t index) const {
  for (int i = 0; i < m_nodes->Count(); ++i) {
    if (m_nodes->At(i).Index == index) return i;
  }
  return -1;
}

void TCategoryManager::Reread(int line) {
  m_nodes->Collapse(line);
  m_nodes->Expand(line, *m_source);
}

void TCategoryManager::AfterNew(int line) {
  Reread(line);
  m_nodes->Toggle(line, *m_source);
  m_nodes->SetSelected(line);
}

void TCategoryManager::AfterDelete(int fatherLine) {
  Reread(fatherLine);
  m_nodes->SetSelected(fatherLine);
  m_nodes->Toggle(fatherLine, *m_source);
}

CategoryStepResult TCategoryManager::NewCategory(int line, const CategoryEditor& edit) {
  CategoryStepResult result;
  if (line < 0 || line >= m_nodes->Count()) return result;
  store::TKatTable& kat = *m_sources.kat;
  const std::int32_t father = m_nodes->At(line).Index;
  store::TKatRecord son;
  if (!PrepareNewCategory(kat, father, son, result.error)) return result;
  if (!edit(son)) {
    result.name = son.NAME;
    return result;
  }
  {
    store::TDataSetTransaction step(kat.Session());
    result = AddCategory(kat, father, PropertiesOf(son));
    if (result.stored) {
      AfterNew(line);
      SaveCategoryTreeIfKept(*m_nodes);
      if (!step.Commit()) {
        result.stored = false;
        result.error = step.ErrorText();
      }
    }
  }
  // A step that failed took the new son back: the lines follow KAT.
  if (!result.stored) AfterNew(line);
  return result;
}

CategoryStepResult TCategoryManager::ChangeCategory(int line, const CategoryEditor& edit) {
  CategoryStepResult result;
  if (line <= 0 || line >= m_nodes->Count()) return result;
  store::TKatTable& kat = *m_sources.kat;
  const std::int32_t index = m_nodes->At(line).Index;
  kat.Acquire();
  store::TKatRecord record;
  const bool read = kat.ReadByKey(index, record);
  kat.Release();
  if (!read) {
    result.error = "Die Kategorie " + std::to_string(index) + " fehlt in KAT. " + kNothingChanged;
    return result;
  }
  if (!edit(record)) {
    result.name = record.NAME;
    return result;
  }
  result = categories::ChangeCategory(kat, index, PropertiesOf(record));
  if (!result.stored) return result;
  const int father = FatherLine(line);
  if (father >= 0) Reread(father);
  // The changed category's line, wherever the name order put it among its brothers.
  const int changed = LineOf(index);
  if (changed >= 0) {
    m_nodes->Toggle(changed, *m_source);
    m_nodes->SetSelected(changed);
  }
  return result;
}

int TCategoryManager::DeleteCategory(int line, CategoryDeletionOptions options,
                                     CategoryDeletionReport* report) {
  CategoryDeletionReport local;
  CategoryDeletionReport& out = report != nullptr ? *report : local;
  out = {};
  if (line <= 0 || line >= m_nodes->Count()) return kCategoryNotDeleted;
  const int father = FatherLine(line);
  const std::int32_t index = m_nodes->At(line).Index;
  std::function<bool()> outer = std::move(options.inStep);
  // Tree.Dat in the deletion's step: the lines without the branch, saved while the
  // setting is on.
  options.inStep = [this, father, &outer] {
    if (outer && !outer()) return false;
    if (father >= 0) AfterDelete(father);
    return SaveCategoryTreeIfKept(*m_nodes);
  };
  const int result = categories::DeleteCategory(
      {*m_sources.kat, *m_sources.buch, *m_sources.accounts}, index, options, &out);
  // After a failed step the lines were changed already and KAT is as before.
  if (result != kCategoryDeleted && father >= 0 && LineOf(index) < 0) AfterDelete(father);
  return result;
}

}  // namespace categories
