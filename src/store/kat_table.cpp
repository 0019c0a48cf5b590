/*
 * Gives the category table two further cursors, opened in OpenExtras and closed in CloseExtras.
 */
#include "store/kat_table.h"

#include "store/db_engine.h"
#include "store/index_cursor.h"
#include "store/runtime_error.h"

namespace store {

TKatTable::TKatTable(TDbEngine& session) : TDbTable(session, "KAT") {}

TKatTable::~TKatTable() {
  // The release has to happen here: once the base destructor runs, a virtual call no longer
  // reaches this class's CloseExtras.
  ReleaseAll();
}

bool TKatTable::OpenExtras() {
  DropCompositeIndex(Session(), Name(), kChildrenByName);
  m_father = std::make_unique<TDbCursor>();
  TDbStatus status = OpenIndexCursor(Session(), Name(), TKatRecord::kFatherindex, *m_father);
  if (status == kDbOk) {
    m_byName = std::make_unique<TDbCursor>();
    status = OpenCompositeCursor(Session(), Name(), kChildrenByName, *m_byName, &m_byNameIndex);
  }
  // Holds the first failure: when the father cursor does not open, the composite index is not
  // tried.
  if (SetStatus(status) != kDbOk) {
    RuntimeError(kRuntimeTableUnusable,
                 Name() + ": " + DbErrorText(status) + " " + Session().LastErrorDetail());
  }
  return true;
}

void TKatTable::CloseExtras() {
  // Both cursors are closed before the composite index is dropped, so none of them still stands on
  // it.
  m_byName.reset();
  m_father.reset();
  DropCompositeIndex(Session(), Name(), kChildrenByName);
  m_byNameIndex = 0;
}

}  // namespace store
