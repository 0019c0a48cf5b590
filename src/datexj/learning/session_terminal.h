#pragma once

// SessionTerminal: a LearningTerminal on a TerminalSession without a window (the headless
// run of due bookings, the learning library, the benchmark). Waiting for an answer polls
// the line until the page changed and no control sequence is open, then until the line
// has been quiet for a moment, since a service may send a page in several parts.

#include <cstdint>

#include "datexj/learning/learning_terminal.h"
#include "datexj/terminal/terminal_session.h"

namespace datexj {

class SessionTerminal : public LearningTerminal {
public:
  // `quietMs`: how long the line must stay silent after a change for the page to count
  // as complete.
  explicit SessionTerminal(TerminalSession& session, int quietMs = 15);
  ~SessionTerminal() override;
  SessionTerminal(const SessionTerminal&) = delete;
  SessionTerminal& operator=(const SessionTerminal&) = delete;

  void SendKeys(std::string_view bytes) override;
  std::string Row(int row) override;
  bool WaitForAnswer(int timeoutMs) override;
  bool Online() override;

private:
  TerminalSession& m_session;
  int m_quietMs;
  std::uint64_t m_changes = 0;
  std::uint64_t m_seen = 0;
  std::function<void()> m_previous;
};

}  // namespace datexj
