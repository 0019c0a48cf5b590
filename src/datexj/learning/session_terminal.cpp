#include "datexj/learning/session_terminal.h"

#include <chrono>

namespace datexj {

SessionTerminal::SessionTerminal(TerminalSession& session, int quietMs)
    : m_session(session), m_quietMs(quietMs), m_previous(session.onPageChanged) {
  m_session.onPageChanged = [this] {
    ++m_changes;
    if (m_previous) m_previous();
  };
}

SessionTerminal::~SessionTerminal() {
  m_session.onPageChanged = m_previous;
}

void SessionTerminal::SendKeys(std::string_view bytes) {
  m_seen = m_changes;
  m_session.SendKeys(bytes);
}

std::string SessionTerminal::Row(int row) {
  return m_session.Decoder().Page().RowText(row, 1, 40);
}

bool SessionTerminal::Online() {
  return m_session.State() == kLineOnline;
}

bool SessionTerminal::WaitForAnswer(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Online() && (m_changes == m_seen || !m_session.Decoder().Idle())) {
    if (Clock::now() >= deadline) return false;
    m_session.Poll(10);
  }
  if (!Online()) return false;
  // The rest of the page, if the service sends it in parts.
  for (;;) {
    const std::uint64_t before = m_changes;
    m_session.Poll(m_quietMs);
    if (m_changes == before && m_session.Decoder().Idle()) break;
    if (Clock::now() >= deadline || !Online()) break;
  }
  m_seen = m_changes;
  return Online();
}

}  // namespace datexj
