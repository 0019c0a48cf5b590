/*
 * Opens cursors on a table's secondary indexes, adding an index when it is needed, and drops a
 * composite index again.
 */
#include "store/index_cursor.h"

#include "engine/status.h"

namespace store {

TDbStatus OpenIndexCursor(TDbEngine& session, std::string_view table, int field,
                          TDbCursor& cursor) {
  TDbStatus status = cursor.Open(session, table, field, true);
  // Only a missing index leads to adding one; success and other failures go straight back to the
  // caller.
  if (status != engine::kIndexNotFound) return status;
  status = session.AddKey(table, field, kIndexMaintained);
  if (status != kDbOk) return status;
  return cursor.Open(session, table, field, true);
}

TDbStatus OpenCompositeCursor(TDbEngine& session, std::string_view table,
                              const std::vector<int>& fields, TDbCursor& cursor, int* indexId) {
  const int id = session.CreateIndex(table, fields, kIndexMaintained);
  if (id == 0) return session.Status();
  if (indexId != nullptr) *indexId = id;
  TDbStatus status = cursor.Open(session, table, id, true);
  // Here a failed open of whatever cause leads to AddKeys, whose status then replaces that of the
  // open.
  if (status == kDbOk) return status;
  status = session.AddKeys(table, fields, kIndexMaintained);
  if (status != kDbOk) return status;
  return cursor.Open(session, table, id, true);
}

void DropCompositeIndex(TDbEngine& session, std::string_view table,
                        const std::vector<int>& fields) {
  std::vector<int> existing;
  const int id = session.CreateIndex(table, fields, kIndexMaintained);
  // An id alone does not show that the table has the index, so IndexInfo has to succeed before the
  // drop.
  if (id != 0 && session.IndexInfo(table, id, nullptr, &existing) == kDbOk) {
    session.DropIndex(table, id);
  }
}

}  // namespace store
