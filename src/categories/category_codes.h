#pragma once

// The path codes (ALPHAINDEX) of the category tree. A category's code is its father's
// code followed by one letter; the root is "A". The letter of a new son is
// chr(65 + the father's NUMSONS), so NUMSONS is the ordinal of the highest letter in use
// (A = 1). A category's branch is every category whose code begins with its code.
//
// Limits: KAT keeps at most 16 characters of ALPHAINDEX (so 16 levels, root included),
// and the letters of the sons run from A to Z: a father whose NUMSONS reached 26 has no
// letter left (a deleted middle son's letter is not given again).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace categories {

inline constexpr std::int32_t kRootCategory = 1;
inline constexpr std::size_t kMaxCodeLength = 16;
inline constexpr int kMaxSonLetters = 26;
inline constexpr std::size_t kMaxCategoryName = 64;

// The categories the program itself names and that must therefore stay: the root, 2
// (what the account dialogs show when an account's category is gone) and the defaults
// of a new account: credit interest 25 "AAEC", fees 28 "AAGA", debit interest 29 "AAGB".
// Deleting one of them, or a branch that holds one, would leave the next new account
// pointing at nothing.
inline constexpr std::int32_t kProtectedCategories[] = {kRootCategory, 2, 25, 28, 29};
bool IsProtectedCategory(std::int32_t index);

// A letter's ordinal: 'A' 1 ... 'Z' 26; 0 for anything else.
int LetterValue(char letter);

// Whether `code` lies in the branch of `branch` (begins with it).
inline bool InBranch(std::string_view code, std::string_view branch) {
  return !branch.empty() && code.substr(0, branch.size()) == branch;
}

// The code of the next son of a father with `fatherCode` and `fatherSons` (NUMSONS), or
// nullopt when there is none: the father already has the letter Z in use or lies at the
// deepest level.
std::optional<std::string> NextSonCode(std::string_view fatherCode, int fatherSons);

// Why no son can be made below the category `name` ("" when one can).
std::string NoSonText(std::string_view name, std::string_view fatherCode, int fatherSons);

}  // namespace categories
