#pragma once

#include <memory>
#include <vector>

#include "store/db_cursor.h"
#include "store/db_table.h"
#include "store/kat_record.h"

namespace store {

// KAT: besides its primary cursor, a cursor on FATHERINDEX (the children of a
// category) and one on the composite index 2/5 (FATHERINDEX, NAME: the children in
// name order). The composite index exists only while the table is acquired: the first
// Acquire drops a leftover one and adds it, the last Release drops it. A cursor that
// cannot be opened stops the program with a run-time error.
class TKatTable : public TDbTable {
public:
  static inline const std::vector<int> kChildrenByName = {TKatRecord::kFatherindex,
                                                          TKatRecord::kName};

  explicit TKatTable(TDbEngine& session);
  ~TKatTable() override;

  TDbCursor* FatherCursor() const { return m_father.get(); }
  TDbCursor* ChildrenByNameCursor() const { return m_byName.get(); }
  int ChildrenByNameIndex() const { return m_byNameIndex; }

protected:
  bool OpenExtras() override;
  void CloseExtras() override;

private:
  std::unique_ptr<TDbCursor> m_father;
  std::unique_ptr<TDbCursor> m_byName;
  int m_byNameIndex = 0;
};

}  // namespace store
