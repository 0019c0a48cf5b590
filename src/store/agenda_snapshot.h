#pragma once

// The agenda (TRANS.DAT in memory) as it was when the snapshot was taken, to put back
// after a step that did not commit: its items and its Limit, which items added in the
// step may have grown, so that the next save writes the file the step found. Its cost
// grows with the agenda: take one for each step, not each booking.

#include <vector>

#include "store/trans_coll.h"
#include "store/trans_item.h"

namespace store {

class TAgendaSnapshot {
public:
  explicit TAgendaSnapshot(TransColl& agenda);
  void Restore();

private:
  TransColl& m_agenda;
  std::vector<TransItem> m_items;
  int m_limit = 0;
};

}  // namespace store
