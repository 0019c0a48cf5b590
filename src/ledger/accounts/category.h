#pragma once

// The categories an account's interest and fee postings go to, looked up in KAT by their
// INDEX: the names the pages show and the ALPHAINDEX codes stored beside the numbers.

#include <cstdint>
#include <string>

namespace store {
class TDbTable;
}

namespace ledger {

// The category the pages fall back to when an account names one that is missing.
inline constexpr std::int32_t kFallbackCategory = 2;
// The run-time error when neither the category nor the fallback exists: the delivered
// category table always holds both.
inline constexpr int kRuntimeCategoryMissing = 231;

struct AccountCategory {
  std::int32_t index = 0;  // INDEX
  std::string code;        // ALPHAINDEX
  std::string name;        // NAME
};

// The category `index` of `kat`, or the fallback category when it is missing; neither
// there ends the program with kRuntimeCategoryMissing.
AccountCategory ShownCategory(store::TDbTable& kat, std::int32_t index);

// The chosen category `index` exactly (its ALPHAINDEX is stored with the account); a
// missing one ends the program with kRuntimeCategoryMissing.
AccountCategory ChosenCategory(store::TDbTable& kat, std::int32_t index);

}  // namespace ledger
