#pragma once

// Closing the program's data set for a backup or restore run and opening it again
// afterwards. The program fills both (it owns the tables, the accounts and the agenda);
// without them (a test, kassiopa-cli) nothing is open and nothing needs closing.
//
//   close   saves KONTO.DAT and TRANS.DAT in one step and ends every use of the tables
//   reopen  starts the table session anew, loads the accounts and the agenda from their
//           files and acquires the tables again

#include <functional>

namespace safety {

struct DataSetClosing {
  std::function<void()> close;
  std::function<void()> reopen;
};

DataSetClosing& DataSetClosingHooks();

void CloseDataSet();
void ReopenDataSet();

}  // namespace safety
