#pragma once

#include <string_view>
#include <vector>

#include "store/db_cursor.h"
#include "store/db_engine.h"
#include "store/db_status.h"

namespace store {

// Opens `cursor` on the single-field secondary index of `field`; when the table has no
// such index yet, adds it as a maintained secondary index and opens again.
TDbStatus OpenIndexCursor(TDbEngine& session, std::string_view table, int field, TDbCursor& cursor);

// Maps the composite index over `fields` ("2/5"), opens `cursor` on it, and when that
// fails adds the index as a maintained secondary index and opens again. `indexId`
// receives the index's id.
TDbStatus OpenCompositeCursor(TDbEngine& session, std::string_view table,
                              const std::vector<int>& fields, TDbCursor& cursor, int* indexId);

// Drops the composite index over `fields` if the table has it (nothing when it has not).
void DropCompositeIndex(TDbEngine& session, std::string_view table, const std::vector<int>& fields);

}  // namespace store
