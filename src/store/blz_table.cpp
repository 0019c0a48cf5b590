/*
 * Opens two additional index cursors beside the bank table's own, one on kBlz1 and one on kName2.
 */
#include "store/blz_table.h"

#include "store/index_cursor.h"

namespace store {

TBlzTable::TBlzTable(TDbEngine& session) : TDbTable(session, "BLZ") {}

TBlzTable::~TBlzTable() {
  ReleaseAll();
}

bool TBlzTable::OpenExtras() {
  m_code = std::make_unique<TDbCursor>();
  m_name = std::make_unique<TDbCursor>();
  TDbStatus status = OpenIndexCursor(Session(), Name(), TBlzRecord::kBlz1, *m_code);
  if (status == kDbOk) status = OpenIndexCursor(Session(), Name(), TBlzRecord::kName2, *m_name);
  // The extras come as a pair: if either fails, both are released and the table's main cursor is
  // closed.
  if (SetStatus(status) != kDbOk) {
    CloseExtras();
    Cursor()->Close();
    return false;
  }
  return true;
}

void TBlzTable::CloseExtras() {
  m_name.reset();
  m_code.reset();
}

}  // namespace store
