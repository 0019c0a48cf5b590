#include "ledger/accounts/category.h"

#include <optional>

#include "store/db_table.h"
#include "store/kat_record.h"
#include "store/runtime_error.h"

namespace ledger {

namespace {

std::optional<AccountCategory> Find(store::TDbTable& kat, std::int32_t index) {
  kat.Acquire();
  store::TKatRecord record;
  const bool found = kat.ReadByKey(index, record);
  kat.Release();
  if (!found) return std::nullopt;
  return AccountCategory{record.INDEX, record.ALPHAINDEX, record.NAME};
}

[[noreturn]] void Missing(std::int32_t index) {
  store::RuntimeError(kRuntimeCategoryMissing,
                      "KAT: Kategorie " + std::to_string(index) + " fehlt");
}

}  // namespace

AccountCategory ShownCategory(store::TDbTable& kat, std::int32_t index) {
  if (std::optional<AccountCategory> found = Find(kat, index)) return *found;
  if (std::optional<AccountCategory> fallback = Find(kat, kFallbackCategory)) return *fallback;
  Missing(kFallbackCategory);
}

AccountCategory ChosenCategory(store::TDbTable& kat, std::int32_t index) {
  if (std::optional<AccountCategory> found = Find(kat, index)) return *found;
  Missing(index);
}

}  // namespace ledger
