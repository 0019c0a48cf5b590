#pragma once

// DatexJConnection: an open Datex-J connection as the transfer run and the learning mode
// use it: the terminal for the learning library, closed when the object goes. The
// program opens one in the connection window; the headless run opens one on a line
// (HeadlessDatexJConnection).

#include "datexj/learning/learning_terminal.h"

namespace datexj {

class DatexJConnection {
public:
  virtual ~DatexJConnection() = default;
  virtual LearningTerminal& Terminal() = 0;
  // The flag "a connection is open" that the learning library reads.
  int& ConnectionFlag() { return m_flag; }

protected:
  int m_flag = 1;
};

}  // namespace datexj
