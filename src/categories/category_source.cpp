/*
 * Turns KAT records into CategoryRow values for the tree. A source keeps the table acquired from
 * constructor to destructor, and ReadSons moves one shared range cursor, with m_key naming the
 * father and m_row receiving each record. Orphans walks the table with a cloned cursor, so the
 * table's own cursor is not the one moved. CurrentKatTable and ChosenCategory serve callers that
 * have no source, through the installed provider.
 */
#include "categories/category_source.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "categories/tree_log.h"
#include "store/runtime_error.h"

#include "store/booking_range.h"
#include "store/kat_record.h"
#include "store/kat_table.h"

namespace categories {
namespace {

CategoryRow RowOf(const store::TKatRecord& record) {
  return {record.INDEX, record.FATHERINDEX, record.NUMSONS, record.ALPHAINDEX, record.NAME};
}

}  // namespace

TKatCategorySource::TKatCategorySource(store::TKatTable& kat)
    : m_kat(kat),
      m_key(std::make_unique<store::TKatRecord>()),
      m_row(std::make_unique<store::TKatRecord>()) {
  m_kat.Acquire();
  m_sons = std::make_unique<store::TRangeCursor>(m_kat, 1, store::TKatTable::kChildrenByName);
}

TKatCategorySource::~TKatCategorySource() {
  // The cursor works on the table, so it goes before the reference taken in the constructor is
  // given back.
  m_sons.reset();
  m_kat.Release();
}

bool TKatCategorySource::ReadSons(std::int32_t father, std::vector<CategoryRow>& sons) {
  if (!m_sons->IsOpen()) return false;
  m_key->FATHERINDEX = father;
  if (m_sons->SetKey(*m_key) != store::kDbOk) return false;
  // The range ends where the father's sons end; a record that cannot be read ends it
  // early (First and Next answer 0), with the sons found so far.
  const std::int32_t first = m_sons->FirstNumber();
  // Record numbers 5 to 7 give 7 - 5 + 1 = 3 expected. Nameless records count as read too, so only
  // a loop that stops early, say after 2, makes the answer false.
  const std::int32_t expected = first == 0 ? 0 : m_sons->LastNumber() - first + 1;
  std::int32_t read = 0;
  for (std::int32_t key = m_sons->First(*m_row); key != 0; key = m_sons->Next(*m_row)) {
    // Names are never empty; an empty one is a record made half, not a category.
    if (!m_row->NAME.empty()) sons.push_back(RowOf(*m_row));
    ++read;
  }
  return read >= expected;
}

std::vector<CategoryRow> TKatCategorySource::Orphans() {
  std::vector<CategoryRow> all;
  std::unordered_set<std::int32_t> indexes;
  store::TDbCursor* primary = m_kat.Cursor();
  if (primary == nullptr) return {};
  std::unique_ptr<store::TDbCursor> walk = primary->Clone(false);
  if (!walk) return {};
  walk->GotoBegin();
  store::TKatRecord record;
  // Every index is gathered before a father is looked up, since a father may come later in the
  // walk than its son.
  while (walk->Next() == store::kDbOk) {
    if (walk->Read(record) != store::kDbOk) break;
    indexes.insert(record.INDEX);
    all.push_back(RowOf(record));
  }
  std::vector<CategoryRow> orphans;
  for (CategoryRow& row : all) {
    if (row.index == 1 || row.name.empty()) continue;
    // A category that is its own father has its index in the set, so the lookup alone would miss
    // it.
    if (row.father == row.index || indexes.count(row.father) == 0)
      orphans.push_back(std::move(row));
  }
  std::stable_sort(orphans.begin(), orphans.end(),
                   [](const CategoryRow& a, const CategoryRow& b) { return a.name < b.name; });
  return orphans;
}

std::optional<CategoryRow> TKatCategorySource::Read(std::int32_t index) {
  store::TKatRecord record;
  if (!m_kat.ReadByKey(index, record)) return std::nullopt;
  return RowOf(record);
}

}  // namespace categories

namespace categories {
namespace {

KatTableProvider& Provider() {
  static KatTableProvider provider;
  return provider;
}

}  // namespace

KatTableProvider SetKatTableProvider(KatTableProvider provider) {
  return std::exchange(Provider(), std::move(provider));
}

store::TKatTable& CurrentKatTable() {
  store::TKatTable* table = Provider() ? Provider()() : nullptr;
  if (table == nullptr) store::RuntimeError(kRuntimeCategoryMissing, "KAT ist nicht geöffnet");
  return *table;
}

CategoryRow ChosenCategory(std::int32_t index) {
  store::TKatTable& kat = CurrentKatTable();
  kat.Acquire();
  store::TKatRecord record;
  const bool found = kat.ReadByKey(index, record);
  // Given back before the result is tested, so both outcomes release the table; RowOf needs only
  // the local record.
  kat.Release();
  if (!found) {
    store::RuntimeError(kRuntimeCategoryMissing,
                        "KAT: Kategorie " + std::to_string(index) + " nicht lesbar");
  }
  return RowOf(record);
}

}  // namespace categories
