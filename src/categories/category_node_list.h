#pragma once

#include <cstdint>
#include <memory>

#include "base/collection.h"
#include "categories/category_node.h"

namespace base {
class TStreamRegistry;
}

namespace categories {

class TCategorySource;

// The lines of the category tree list in display order: a node is followed by its
// visible descendants (stream type 1501; a collection of CategoryNode followed by the
// 16-bit Selected). Tree.Dat holds one of these.
//
// Invariant of a list the program made or accepted (IsWellFormed): node 0 is the root
// (Depth 1, INDEX 1) and the only node of depth 1; an expanded node is followed by its
// sons one level deeper, each with its own descendants behind it; a node that is not
// expanded has none. Collapse relies on it to remove exactly a node's descendants.
class CategoryNodeList : public base::TTypedCollection<CategoryNode> {
public:
  static constexpr std::uint16_t kTypeNumber = 1501;
  static constexpr int kNewLimit = 100;
  static constexpr int kNewDelta = 20;

  CategoryNodeList() : TTypedCollection(kNewLimit, kNewDelta) {}
  std::uint16_t TypeNumber() const override { return kTypeNumber; }

  // A new list: the root node (INDEX 1, its name and NUMSONS from `source`), not yet
  // expanded.
  static std::unique_ptr<CategoryNodeList> MakeNew(TCategorySource& source);

  // The node at `i`. An index outside the list stops the program with a run-time error
  // (kRuntimeCategoryTree): callers only pass lines they have shown.
  CategoryNode& At(int i) const;

  // Inserts the sons of node i behind it, in name order; nothing when it is expanded
  // already. The root also gets the categories whose father is missing (logged). A son
  // that is one of node i's ancestors (a loop in FATHERINDEX) is left out and logged.
  void Expand(int i, TCategorySource& source);
  // Removes the descendants of node i and marks it not expanded.
  void Collapse(int i);
  // Collapses an expanded node i, else expands it.
  void Toggle(int i, TCategorySource& source);

  // The line selected last; -1 for none.
  int Selected() const { return m_selected; }
  void SetSelected(int i) { m_selected = i; }

  bool IsWellFormed() const;

protected:
  void ReadTail(base::TObjectReader& in) override;
  void WriteTail(base::TObjectWriter& out) const override;

private:
  bool IsAncestorOrSelf(int i, std::int32_t index) const;

  int m_selected = 0;
};

// Registers CategoryNodeList (1501) and CategoryNode (1502).
void RegisterCategoryTypes(base::TStreamRegistry& registry);

}  // namespace categories
