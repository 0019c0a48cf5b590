#pragma once

// Tree.Dat: the expansion state of the category tree list between sessions, one
// CategoryNodeList through TObjFile (docs/formats/tree_dat.md).

#include <memory>

#include "categories/category_node_list.h"

namespace categories {

class TCategorySource;

inline constexpr const char* kTreeFileName = "Tree.Dat";

enum class TreeLoad {
  kLoaded,      // Tree.Dat was read, is well formed and every line's category is in KAT
                // (names and NUMSONS taken from KAT)
  kMissing,     // no Tree.Dat: a new list with the expanded root
  kUnreadable,  // Tree.Dat could not be read, breaks the list's invariant or names a
                // category KAT no longer has: rebuilt from KAT, logged, and the file left
                // as it is until the next save
};

// The node list of Tree.Dat, or a new one with the root expanded from `source`. Never
// null. Its Selected is a line of the list.
std::unique_ptr<CategoryNodeList> LoadCategoryTree(TCategorySource& source,
                                                   TreeLoad* how = nullptr);

// Writes `list` to Tree.Dat (safe save: a failed write keeps the old file).
bool SaveCategoryTree(const CategoryNodeList& list);

// The setting "Kategorienverzeichnis festhalten" of the user file: whether the windows
// with a tree list write Tree.Dat back when they close.
bool KeepCategoryTree();
// Saves `list` when the setting is on; answers whether the file is up to date (true
// when the setting is off).
bool SaveCategoryTreeIfKept(const CategoryNodeList& list);

}  // namespace categories
