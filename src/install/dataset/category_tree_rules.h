#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "install/dataset/category_source.h"
#include "install/dataset/source_error.h"

namespace dataset {

// A category that the account defaults name, by INDEX and code. An empty code means any
// code: only the INDEX must exist.
struct NamedCategory {
  std::int32_t Index;
  std::string_view AlphaIndex;
};

// INDEX 2 is the fallback of the account dialogs when an account's category is missing;
// a new account posts credit interest to 25, fees to 28 and debit interest to 29.
inline constexpr std::array<NamedCategory, 4> kNamedCategories = {{
    {2, ""},
    {25, "AAEC"},
    {28, "AAGA"},
    {29, "AAGB"},
}};

// Sons read by the share chart; a category with more would lose some there.
inline constexpr int kMaxSons = 10;

// Checks the rules of the delivered tree over all rows (each row already passed
// ParseCategorySource):
// - INDEX and ALPHAINDEX are unique; the rows are listed in ALPHAINDEX order;
// - exactly one root: INDEX 1, code "A", FATHERINDEX 0;
// - every other row's father exists and its code is the father's code plus one letter;
// - the sons of a row carry the letters A, B, ... without a gap, NUMSONS is the ordinal of
//   the highest of them (so also their count), and there are at most kMaxSons;
// - below the top level PRIVAT equals the father's (only top-level categories choose);
// - the categories of kNamedCategories exist with their codes.
// Answers every broken rule, with the line of the row that breaks it.
std::vector<SourceError> CheckCategoryTree(const std::vector<CategoryRow>& rows);

}  // namespace dataset
