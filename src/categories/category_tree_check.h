#pragma once

// Every category of KAT read once, to check the part of the tree a change touches before
// anything is changed. The manager's steps rely on the tree's rules: the father of each
// category exists, the chain of fathers ends at the root without a loop, and a
// category's code is its father's code plus one letter, so that a branch is exactly the
// codes with the branch's prefix. A KAT that breaks them where a change would act (a
// father missing, a loop, a code that does not fit) is refused with the German text of
// Damage...(), and nothing is changed.
//
// KAT is small (a few thousand categories at most); reading it whole costs less than
// one search per category would.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "categories/category_source.h"

namespace store {
class TKatTable;
}

namespace categories {

// The sentence that follows every damage text.
inline constexpr const char* kNothingChanged = "Es wurde nichts geändert.";

class TCategoryTreeCheck {
public:
  // Reads every record of `kat` (acquiring it for the time); false when a record cannot
  // be read.
  bool Read(store::TKatTable& kat);
  // From rows at hand (tests).
  void Take(std::vector<CategoryRow> rows);

  const CategoryRow* Find(std::int32_t index) const;
  // The category with `code`, nullptr when none has it.
  const CategoryRow* FindCode(const std::string& code) const;

  // "" when the category exists and every father up to the root exists, without a loop,
  // each code being its father's plus one letter; else the German text of the first
  // fault met, ending in kNothingChanged.
  std::string AncestryDamage(std::int32_t index) const;
  // AncestryDamage, and for the branch of `index`: every category in it has its father in
  // it (or is the category itself), no category outside it has its father inside, and no
  // code is given twice.
  std::string BranchDamage(std::int32_t index) const;

  // The branch of `index` in code order (the category first); empty for an unknown one.
  std::vector<const CategoryRow*> Branch(std::int32_t index) const;
  // The sons of `index` (by FATHERINDEX).
  std::vector<const CategoryRow*> Sons(std::int32_t index) const;
  // Every category in code order (the tree depth first).
  std::vector<const CategoryRow*> InCodeOrder() const;

private:
  std::vector<CategoryRow> m_rows;
  std::unordered_map<std::int32_t, std::size_t> m_byIndex;
  std::multimap<std::string, std::size_t> m_byCode;
};

// The German text of a damaged tree: "Der Kategorienbaum in KAT ist beschädigt: " +
// `what` + " " + kNothingChanged.
std::string DamageText(const std::string& what);

}  // namespace categories
