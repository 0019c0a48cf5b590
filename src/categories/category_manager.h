#pragma once

// The category manager without its window: the tree list's lines, and what the window's
// buttons do to them and to KAT.
//
//   New (102)     a son below the selected line (the root too). Afterwards the line is
//                 collapsed and expanded again, so that the son is read in, and then
//                 toggled, which closes the branch again; the father stays selected.
//   Change (101)  name and properties of the selected line (not the root). Afterwards the
//                 father line is collapsed and expanded again (the sons re-read in name
//                 order), the changed category's line is toggled and selected.
//   Delete (103)  the selected line (not the root) with its branch (category_deletion.h).
//                 Afterwards the father line is collapsed, expanded, selected and toggled.
//
// New and Delete also write Tree.Dat while "Kategorienverzeichnis festhalten" is on; the
// file is saved inside the change's data-set step, so KAT and Tree.Dat never disagree.
// When a step fails, the lines are re-read from the KAT it left.
//
// The window hands in the lines and the source of its tree list; the command line and
// the benchmarks let the manager load its own (TKatCategorySource, Tree.Dat).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "categories/category_deletion.h"
#include "categories/category_edit.h"
#include "categories/category_node_list.h"
#include "categories/category_source.h"

namespace categories {

struct CategoryManagerSources {
  store::TKatTable* kat = nullptr;
  store::TBookingStore* buch = nullptr;
  store::AccountCollection* accounts = nullptr;
};

// What the dialog "KAT" does with a record: edits it and answers true for OK.
using CategoryEditor = std::function<bool(store::TKatRecord& record)>;

class TCategoryManager {
public:
  // On the lines and source of a tree list (not owned; they outlive the manager).
  TCategoryManager(CategoryNodeList& nodes, TCategorySource& source,
                   const CategoryManagerSources& sources);
  // With its own source on `sources.kat` and the lines of Tree.Dat (a new list with the
  // root expanded when there is none or it cannot be trusted).
  explicit TCategoryManager(const CategoryManagerSources& sources);
  ~TCategoryManager();
  TCategoryManager(const TCategoryManager&) = delete;
  TCategoryManager& operator=(const TCategoryManager&) = delete;

  CategoryNodeList& Nodes() const { return *m_nodes; }
  TCategorySource& Source() const { return *m_source; }

  // The nearest line above `line` with a smaller depth; -1 for the root.
  int FatherLine(int line) const;
  // The line of category `index`, -1 when it is not shown.
  int LineOf(std::int32_t index) const;

  // The buttons. `line` is the selected line (-1: none, which does nothing). The result
  // says whether something was stored, and what was refused or failed (German); a
  // cancelled dialog stores nothing and has no error.
  CategoryStepResult NewCategory(int line, const CategoryEditor& edit);
  CategoryStepResult ChangeCategory(int line, const CategoryEditor& edit);
  int DeleteCategory(int line, CategoryDeletionOptions options,
                     CategoryDeletionReport* report = nullptr);

private:
  // Collapses and expands `line` again, so that its sons are read anew.
  void Reread(int line);
  void AfterNew(int line);
  void AfterDelete(int fatherLine);

  CategoryManagerSources m_sources;
  std::unique_ptr<TKatCategorySource> m_ownSource;
  std::unique_ptr<CategoryNodeList> m_ownNodes;
  CategoryNodeList* m_nodes = nullptr;
  TCategorySource* m_source = nullptr;
};

}  // namespace categories
