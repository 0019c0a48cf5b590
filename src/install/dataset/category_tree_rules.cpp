#include "install/dataset/category_tree_rules.h"

#include <algorithm>
#include <map>
#include <string>

namespace dataset {

namespace {

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

std::vector<SourceError> CheckCategoryTree(const std::vector<CategoryRow>& rows) {
  std::vector<SourceError> errors;
  std::map<std::int32_t, const CategoryRow*> byIndex;
  std::map<std::string, const CategoryRow*> byCode;
  const CategoryRow* previous = nullptr;
  for (const CategoryRow& row : rows) {
    if (!byIndex.emplace(row.Index, &row).second) {
      errors.push_back({row.Line, "INDEX " + std::to_string(row.Index) + " is used twice"});
    }
    if (!byCode.emplace(row.AlphaIndex, &row).second) {
      errors.push_back({row.Line, "ALPHAINDEX " + Quoted(row.AlphaIndex) + " is used twice"});
    }
    if (previous != nullptr && row.AlphaIndex < previous->AlphaIndex) {
      errors.push_back(
          {row.Line, "rows must be listed in ALPHAINDEX order: " + Quoted(row.AlphaIndex) +
                         " follows " + Quoted(previous->AlphaIndex)});
    }
    previous = &row;
  }

  // Sons found per father INDEX: their count and the highest letter ordinal.
  struct Sons {
    int count = 0;
    int highest = 0;
  };
  std::map<std::int32_t, Sons> sons;
  int roots = 0;
  for (const CategoryRow& row : rows) {
    const bool isRoot = row.Index == 1 || row.FatherIndex == 0 || row.AlphaIndex.size() == 1;
    if (isRoot) {
      ++roots;
      if (row.Index != 1 || row.FatherIndex != 0 || row.AlphaIndex != "A") {
        errors.push_back({row.Line, "the root must have INDEX 1, FATHERINDEX 0 and code \"A\""});
      }
      continue;
    }
    const auto father = byIndex.find(row.FatherIndex);
    if (father == byIndex.end()) {
      errors.push_back(
          {row.Line, "FATHERINDEX " + std::to_string(row.FatherIndex) + " names no category"});
      continue;
    }
    const CategoryRow& f = *father->second;
    const std::string_view code = row.AlphaIndex;
    if (code.size() != f.AlphaIndex.size() + 1 ||
        code.substr(0, f.AlphaIndex.size()) != f.AlphaIndex) {
      errors.push_back({row.Line, "code " + Quoted(code) + " must be the father's code " +
                                      Quoted(f.AlphaIndex) + " followed by one letter"});
      continue;
    }
    Sons& s = sons[f.Index];
    ++s.count;
    s.highest = std::max(s.highest, code.back() - 'A' + 1);
    if (code.size() >= 3 && row.Privat != f.Privat) {
      errors.push_back({row.Line, "PRIVAT must equal the father's below the top level"});
    }
  }
  if (roots == 0) errors.push_back({0, "the root (INDEX 1, code \"A\") is missing"});

  for (const CategoryRow& row : rows) {
    const Sons s = sons.count(row.Index) != 0 ? sons[row.Index] : Sons{};
    const std::string label = "category " + Quoted(row.AlphaIndex);
    if (s.highest != s.count) {
      errors.push_back({row.Line, label + ": the letters of its sons have a gap (highest " +
                                      std::to_string(s.highest) + ", " + std::to_string(s.count) +
                                      " sons)"});
    }
    if (row.NumSons != s.highest) {
      errors.push_back({row.Line, label + ": NUMSONS is " + std::to_string(row.NumSons) +
                                      ", its sons use the letters up to ordinal " +
                                      std::to_string(s.highest)});
    }
    if (s.count > kMaxSons) {
      errors.push_back({row.Line, label + " has more than " + std::to_string(kMaxSons) + " sons"});
    }
  }

  for (const NamedCategory& named : kNamedCategories) {
    const auto found = byIndex.find(named.Index);
    if (found == byIndex.end()) {
      errors.push_back(
          {0, "the account defaults need a category with INDEX " + std::to_string(named.Index)});
    } else if (!named.AlphaIndex.empty() && found->second->AlphaIndex != named.AlphaIndex) {
      errors.push_back({found->second->Line, "INDEX " + std::to_string(named.Index) +
                                                 " must have the code " +
                                                 Quoted(named.AlphaIndex)});
    }
  }
  return errors;
}

}  // namespace dataset
