#pragma once

#include <memory>

#include "store/blz_record.h"
#include "store/db_cursor.h"
#include "store/db_table.h"

namespace store {

// BLZ: besides its primary cursor, cursors on BLZ1 (bank code) and NAME2 (second
// name). When either cannot be opened, all are closed and Acquire answers false.
class TBlzTable : public TDbTable {
public:
  explicit TBlzTable(TDbEngine& session);
  ~TBlzTable() override;

  TDbCursor* CodeCursor() const { return m_code.get(); }
  TDbCursor* NameCursor() const { return m_name.get(); }

protected:
  bool OpenExtras() override;
  void CloseExtras() override;

private:
  std::unique_ptr<TDbCursor> m_code;
  std::unique_ptr<TDbCursor> m_name;
};

}  // namespace store
