#include "datexj/transfers/headless_connection.h"

#include <chrono>

namespace datexj {
namespace {

constexpr std::chrono::milliseconds kSettle{300};

}  // namespace

HeadlessDatexJConnection::~HeadlessDatexJConnection() {
  m_terminal.reset();
  m_session.Hangup();
}

std::unique_ptr<HeadlessDatexJConnection> HeadlessDatexJConnection::Open(
    const std::string& line, LineSettings settings, bool modem, std::string& error, int startMs) {
  std::unique_ptr<HeadlessDatexJConnection> c(new HeadlessDatexJConnection());
  settings.startPage.clear();
  c->m_session.Configure(settings);
  c->m_session.SetLine(line);
  bool phaseDone = false;
  c->m_session.onPhaseDone = [&phaseDone] { phaseDone = true; };
  auto lastChange = std::chrono::steady_clock::now();
  bool changed = false;
  c->m_session.onPageChanged = [&] {
    changed = true;
    lastChange = std::chrono::steady_clock::now();
  };
  if (!c->m_session.Open(modem)) {
    error = c->m_session.StatusText();
    return nullptr;
  }
  if (modem && !settings.autoDial) c->m_session.Dial();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(startMs);
  while (!phaseDone && c->m_session.State() != kLineClosed &&
         std::chrono::steady_clock::now() < deadline) {
    c->m_session.Poll(20);
  }
  // The pages that answer the log-in: until the line has been quiet for a moment.
  while (c->m_session.State() == kLineOnline && std::chrono::steady_clock::now() < deadline &&
         (!changed || std::chrono::steady_clock::now() - lastChange < kSettle)) {
    c->m_session.Poll(20);
  }
  c->m_session.onPhaseDone = nullptr;
  c->m_session.onPageChanged = nullptr;
  if (c->m_session.State() != kLineOnline) {
    error = c->m_session.StatusText().empty() ? "Die Datex-J-Verbindung kam nicht zustande."
                                              : c->m_session.StatusText();
    return nullptr;
  }
  c->m_terminal = std::make_unique<SessionTerminal>(c->m_session);
  return c;
}

}  // namespace datexj
