#pragma once

// HeadlessDatexJConnection: a Datex-J connection without a window: a TerminalSession on
// a line ("tcp:HOST:PORT" or a serial device) with the user's parameter block (its
// log-in data; StartPage is left empty), waited for until the terminal ends its start
// phase.

#include <memory>
#include <string>

#include "datexj/learning/session_terminal.h"
#include "datexj/terminal/terminal_session.h"
#include "datexj/transfers/datexj_connection.h"

namespace datexj {

class HeadlessDatexJConnection : public DatexJConnection {
public:
  ~HeadlessDatexJConnection() override;
  // Nothing, with `error` set to a German text, when the line cannot be opened or the
  // start phase does not end online within `startMs`.
  static std::unique_ptr<HeadlessDatexJConnection> Open(const std::string& line,
                                                        LineSettings settings, bool modem,
                                                        std::string& error, int startMs = 20000);
  LearningTerminal& Terminal() override { return *m_terminal; }
  TerminalSession& Session() { return m_session; }

private:
  HeadlessDatexJConnection() = default;
  TerminalSession m_session;
  std::unique_ptr<SessionTerminal> m_terminal;
};

}  // namespace datexj
