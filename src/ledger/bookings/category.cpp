#include "ledger/bookings/category.h"

#include <string>

#include "ledger/bookings/lookup_p.h"
#include "store/db_cursor.h"
#include "store/db_table.h"
#include "store/kat_record.h"

namespace ledger {

namespace {

CategoryRef RefOf(const store::TKatRecord& k) {
  return CategoryRef{k.INDEX, k.NAME, k.ALPHAINDEX, k.STEUERRELEVANT};
}

}  // namespace

std::optional<CategoryRef> FindCategory(store::TDbTable& kat, std::string_view typed) {
  typed = detail::Trimmed(typed);
  if (typed.empty()) return std::nullopt;
  store::TAcquired acquired(kat);
  store::TDbCursor* cursor = kat.Cursor();
  if (cursor == nullptr) return std::nullopt;
  std::optional<CategoryRef> byName;
  store::TKatRecord row;
  for (store::TDbStatus status = cursor->GotoBegin(); status == store::kDbOk;) {
    status = cursor->Next();
    if (status != store::kDbOk || cursor->Read(row) != store::kDbOk) break;
    if (row.ALPHAINDEX == typed) return RefOf(row);
    if (!byName && detail::SameIgnoringCase(row.NAME, typed)) byName = RefOf(row);
  }
  return byName;
}

std::optional<CategoryRef> CategoryByIndex(store::TDbTable& kat, std::int32_t index) {
  store::TAcquired acquired(kat);
  store::TKatRecord row;
  if (!kat.ReadByKey(index, row)) return std::nullopt;
  return RefOf(row);
}

}  // namespace ledger
