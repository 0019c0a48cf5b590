#pragma once

// The records of a table whose long field `field` holds `value`, in the order of that
// field's single-field index (added as a maintained index when the table has none yet):
// the parts of a split booking by FATHERINDEX, the deadlines of a booking by BUCHINDEX.
// The table must be acquired. A cursor that cannot be opened or read ends the program
// with a run-time error.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/acquired.h"
#include "store/db_cursor.h"
#include "store/db_engine.h"
#include "store/db_table.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"

namespace ledger::detail {

template <class Record>
std::vector<Record> FindByField(store::TDbTable& table, int field, std::int32_t value) {
  store::TDbCursor cursor;
  store::TDbStatus status = store::OpenIndexCursor(table.Session(), table.Name(), field, cursor);
  if (status != store::kDbOk) {
    store::RuntimeError(store::kRuntimeTableUnusable,
                        table.Name() + ": Index " + std::to_string(field) + " nicht verfügbar (" +
                            store::DbErrorText(status) + ")");
  }
  std::vector<Record> found;
  Record key;
  key.PutDouble(field, value);
  status = cursor.Search(key, engine::kSearchFirst, 1);
  while (status == store::kDbOk) {
    Record row;
    status = cursor.Read(row);
    std::int32_t got = 0;
    if (status != store::kDbOk || row.GetLong(field, &got) != store::kDbOk || got != value) break;
    found.push_back(row);
    status = cursor.Next();
  }
  if (status != store::kDbOk && status != store::kDbRecordNotFound &&
      status != store::kDbEndOfTable) {
    store::RuntimeError(store::kRuntimeBookingUnreadable,
                        table.Name() + ": Sätze zu " + std::to_string(value) + " nicht lesbar (" +
                            store::DbErrorText(status) + ")");
  }
  return found;
}

// Texts compared as the user types them: ASCII letters whatever their case.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace ledger::detail
