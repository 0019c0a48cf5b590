#include "safety/data_set_closing.h"

#include "platform/wait_cursor.h"

namespace safety {

DataSetClosing& DataSetClosingHooks() {
  static DataSetClosing hooks;
  return hooks;
}

void CloseDataSet() {
  platform::WaitCursor wait;
  if (DataSetClosingHooks().close) DataSetClosingHooks().close();
}

void ReopenDataSet() {
  platform::WaitCursor wait;
  if (DataSetClosingHooks().reopen) DataSetClosingHooks().reopen();
}

}  // namespace safety
