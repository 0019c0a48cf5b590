#include "categories/category_node_list.h"

#include <string>
#include <vector>

#include "base/object_stream.h"
#include "base/stream_registry.h"
#include "categories/category_source.h"
#include "categories/tree_log.h"
#include "store/runtime_error.h"

namespace categories {
namespace {

constexpr std::int32_t kRootIndex = 1;

std::uint8_t ClampSons(std::size_t count) {
  return static_cast<std::uint8_t>(count > 255 ? 255 : count);
}

}  // namespace

std::unique_ptr<CategoryNodeList> CategoryNodeList::MakeNew(TCategorySource& source) {
  auto list = std::make_unique<CategoryNodeList>();
  auto root = std::make_unique<CategoryNode>();
  root->Index = kRootIndex;
  root->Depth = 1;
  if (std::optional<CategoryRow> row = source.Read(kRootIndex)) {
    root->Name = row->name;
    root->Sons = row->sons;
  } else {
    LogTreeLine("Kategorienbaum: die Wurzel (INDEX 1) fehlt in KAT");
  }
  list->Insert(std::move(root));
  list->m_selected = 0;
  return list;
}

CategoryNode& CategoryNodeList::At(int i) const {
  CategoryNode* node = ItemAt(i);
  if (node == nullptr) {
    store::RuntimeError(kRuntimeCategoryTree, "Kategorienbaum: Zeile " + std::to_string(i) +
                                                  " von " + std::to_string(Count()));
  }
  return *node;
}

bool CategoryNodeList::IsAncestorOrSelf(int i, std::int32_t index) const {
  int depth = At(i).Depth + 1;
  for (int k = i; k >= 0; --k) {
    const CategoryNode& node = *ItemAt(k);
    if (node.Depth >= depth) continue;
    if (node.Index == index) return true;
    depth = node.Depth;
    if (depth == 1) break;
  }
  return false;
}

void CategoryNodeList::Expand(int i, TCategorySource& source) {
  CategoryNode& n = At(i);
  if (n.Expanded) return;
  // Lines has one entry per level; a deeper son could be neither drawn nor saved.
  if (n.Depth >= CategoryNode::kMaxDepth) return;
  std::vector<CategoryRow> rows;
  source.ReadSons(n.Index, rows);
  if (n.Index == kRootIndex) {
    for (CategoryRow& orphan : source.Orphans()) {
      LogTreeLine("Kategorienbaum: Kategorie " + std::to_string(orphan.index) + " '" + orphan.name +
                  "' hat keine Oberkategorie " + std::to_string(orphan.father) +
                  " und steht unter der Wurzel");
      rows.push_back(std::move(orphan));
    }
  }
  const CategoryNode father = n;  // Insert may move the items' storage
  int k = 0;
  for (const CategoryRow& row : rows) {
    if (IsAncestorOrSelf(i, row.index)) {
      LogTreeLine("Kategorienbaum: Kategorie " + std::to_string(row.index) + " '" + row.name +
                  "' ist ihre eigene Oberkategorie und wird ausgelassen");
      continue;
    }
    auto son = std::make_unique<CategoryNode>();
    son->Name = row.name;
    son->Index = row.index;
    son->Sons = row.sons;
    // One level below the father: for a sound KAT this is the length of ALPHAINDEX,
    // and a category shown under the root for want of its father still draws there.
    son->Depth = static_cast<std::uint8_t>(father.Depth + 1);
    son->Expanded = false;
    son->Lines = father.Lines;
    son->SetLine(son->Depth, true);
    ++k;
    if (!AtInsert(i + k, std::move(son))) {
      store::RuntimeError(kRuntimeCategoryTree,
                          "Kategorienbaum: Liste voll bei " + std::to_string(Count()) + " Zeilen");
    }
  }
  CategoryNode& expanded = At(i);
  expanded.Sons = ClampSons(static_cast<std::size_t>(k));
  if (k > 0) At(i + k).SetLine(father.Depth + 1, false);
  expanded.Expanded = k > 0;
}

void CategoryNodeList::Collapse(int i) {
  // The descendants are the nodes below i that lie deeper than i: the same nodes as
  // Sons sons with their own descendants in a well-formed list, and still exactly the
  // branch when a father has more sons than the 8-bit Sons can count.
  const int depth = At(i).Depth;
  while (i + 1 < Count() && ItemAt(i + 1)->Depth > depth) AtRemove(i + 1);
  At(i).Expanded = false;
}

void CategoryNodeList::Toggle(int i, TCategorySource& source) {
  if (At(i).Expanded) {
    Collapse(i);
  } else {
    Expand(i, source);
  }
}

bool CategoryNodeList::IsWellFormed() const {
  if (Count() == 0) return false;
  const CategoryNode& root = *ItemAt(0);
  if (root.Depth != 1 || root.Index != kRootIndex) return false;
  for (int i = 0; i < Count(); ++i) {
    const CategoryNode& node = *ItemAt(i);
    const CategoryNode* next = ItemAt(i + 1);
    if (i > 0 && node.Depth == 1) return false;  // a second root
    // A node's sons follow it one level deeper, and only an expanded node has them.
    const bool hasSonsBelow = next != nullptr && next->Depth > node.Depth;
    if (next != nullptr && next->Depth > node.Depth + 1) return false;
    if (hasSonsBelow != node.Expanded) return false;
  }
  return m_selected >= -1 && m_selected < Count();
}

void CategoryNodeList::ReadTail(base::TObjectReader& in) {
  m_selected = in.ReadI16();
}

void CategoryNodeList::WriteTail(base::TObjectWriter& out) const {
  out.WriteI16(static_cast<std::int16_t>(m_selected));
}

void RegisterCategoryTypes(base::TStreamRegistry& registry) {
  registry.Register<CategoryNodeList>();
  registry.Register<CategoryNode>();
}

}  // namespace categories
