#include "categories/category_tree_check.h"

#include <unordered_set>

#include "categories/category_codes.h"
#include "store/db_cursor.h"
#include "store/kat_record.h"
#include "store/kat_table.h"

namespace categories {
namespace {

std::string Quoted(const CategoryRow& row) {
  return "'" + row.name + "'";
}

// Whether `son`'s code is `father`'s plus one letter.
bool CodeFits(const CategoryRow& son, const CategoryRow& father) {
  return son.code.size() == father.code.size() + 1 && InBranch(son.code, father.code);
}

}  // namespace

std::string DamageText(const std::string& what) {
  return "Der Kategorienbaum in KAT ist beschädigt: " + what + " " + kNothingChanged;
}

bool TCategoryTreeCheck::Read(store::TKatTable& kat) {
  kat.Acquire();
  struct Hold {
    store::TKatTable& table;
    ~Hold() { table.Release(); }
  } hold{kat};
  std::vector<CategoryRow> rows;
  store::TDbCursor* primary = kat.Cursor();
  if (primary == nullptr) return false;
  std::unique_ptr<store::TDbCursor> walk = primary->Clone(false);
  if (!walk) return false;
  walk->GotoBegin();
  store::TKatRecord record;
  store::TDbStatus status = walk->Next();
  while (status == store::kDbOk) {
    if (walk->Read(record) != store::kDbOk) return false;
    rows.push_back(
        {record.INDEX, record.FATHERINDEX, record.NUMSONS, record.ALPHAINDEX, record.NAME});
    status = walk->Next();
  }
  if (status != store::kDbEndOfTable) return false;
  Take(std::move(rows));
  return true;
}

void TCategoryTreeCheck::Take(std::vector<CategoryRow> rows) {
  m_rows = std::move(rows);
  m_byIndex.clear();
  m_byCode.clear();
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    m_byIndex.emplace(m_rows[i].index, i);
    m_byCode.emplace(m_rows[i].code, i);
  }
}

const CategoryRow* TCategoryTreeCheck::Find(std::int32_t index) const {
  const auto it = m_byIndex.find(index);
  return it == m_byIndex.end() ? nullptr : &m_rows[it->second];
}

const CategoryRow* TCategoryTreeCheck::FindCode(const std::string& code) const {
  const auto it = m_byCode.find(code);
  return it == m_byCode.end() ? nullptr : &m_rows[it->second];
}

std::string TCategoryTreeCheck::AncestryDamage(std::int32_t index) const {
  const CategoryRow* row = Find(index);
  if (row == nullptr) return DamageText("die Kategorie " + std::to_string(index) + " fehlt.");
  std::unordered_set<std::int32_t> seen{index};
  while (row->index != kRootCategory) {
    const CategoryRow* father = Find(row->father);
    if (father == nullptr || father->index == row->index) {
      return DamageText("die Oberkategorie " + std::to_string(row->father) + " der Kategorie " +
                        Quoted(*row) + " fehlt.");
    }
    if (!seen.insert(father->index).second) {
      return DamageText("die Kategorie " + Quoted(*father) +
                        " ist über ihre Unterkategorien ihre eigene Oberkategorie.");
    }
    if (!CodeFits(*row, *father)) {
      return DamageText("das Kürzel " + row->code + " der Kategorie " + Quoted(*row) +
                        " passt nicht zum Kürzel " + father->code + " ihrer Oberkategorie " +
                        Quoted(*father) + ".");
    }
    row = father;
  }
  if (row->code != "A") {
    return DamageText("die Wurzel " + Quoted(*row) + " hat das Kürzel " + row->code + " statt A.");
  }
  return {};
}

std::string TCategoryTreeCheck::BranchDamage(std::int32_t index) const {
  std::string damage = AncestryDamage(index);
  if (!damage.empty()) return damage;
  const CategoryRow& top = *Find(index);
  std::unordered_set<std::int32_t> inside;
  std::string previousCode;
  for (const CategoryRow* row : Branch(index)) {
    if (!inside.insert(row->index).second || row->code == previousCode) {
      return DamageText("das Kürzel " + row->code + " ist mehrfach vergeben.");
    }
    previousCode = row->code;
    if (row->index == index) continue;
    const CategoryRow* father = Find(row->father);
    if (father == nullptr || !InBranch(father->code, top.code) || !CodeFits(*row, *father)) {
      return DamageText("die Kategorie " + Quoted(*row) + " (Kürzel " + row->code +
                        ") gehört nicht zu ihrer Oberkategorie " + std::to_string(row->father) +
                        ".");
    }
  }
  for (const CategoryRow& row : m_rows) {
    if (inside.count(row.index) == 0 && inside.count(row.father) != 0) {
      return DamageText("die Kategorie " + Quoted(row) + " (Kürzel " + row.code + ") hängt unter " +
                        Quoted(*Find(row.father)) + ", ihr Kürzel aber nicht.");
    }
  }
  return {};
}

std::vector<const CategoryRow*> TCategoryTreeCheck::Branch(std::int32_t index) const {
  std::vector<const CategoryRow*> branch;
  const CategoryRow* top = Find(index);
  if (top == nullptr) return branch;
  for (auto it = m_byCode.lower_bound(top->code);
       it != m_byCode.end() && InBranch(it->first, top->code); ++it) {
    branch.push_back(&m_rows[it->second]);
  }
  return branch;
}

std::vector<const CategoryRow*> TCategoryTreeCheck::Sons(std::int32_t index) const {
  std::vector<const CategoryRow*> sons;
  for (const CategoryRow& row : m_rows) {
    if (row.father == index && row.index != index) sons.push_back(&row);
  }
  return sons;
}

std::vector<const CategoryRow*> TCategoryTreeCheck::InCodeOrder() const {
  std::vector<const CategoryRow*> all;
  all.reserve(m_rows.size());
  for (const auto& [code, i] : m_byCode) all.push_back(&m_rows[i]);
  return all;
}

}  // namespace categories
