#include "store/runtime_error.h"

#include <cstdio>
#include <utility>

#include "platform/program_exit.h"

namespace store {
namespace {

void PrintToStderr(int code, const std::string& cause) {
  std::fprintf(stderr, "Laufzeitfehler %d: %s\n", code, cause.c_str());
}

RuntimeErrorHandler& Handler() {
  static RuntimeErrorHandler handler = &PrintToStderr;
  return handler;
}

// The innermost registered bracket; each points to the one around it.
ScopedRuntimeRollback* g_innermost = nullptr;

}  // namespace

RuntimeErrorHandler SetRuntimeErrorHandler(RuntimeErrorHandler handler) {
  RuntimeErrorHandler previous = std::move(Handler());
  Handler() = handler ? std::move(handler) : RuntimeErrorHandler(&PrintToStderr);
  return previous;
}

void RuntimeError(int code, std::string_view cause) {
  // Undo before anything is shown: the box waits for the user, and a kill while it is
  // open must find the tables as they were before the failed operation.
  for (ScopedRuntimeRollback* r = g_innermost; r != nullptr; r = r->m_outer) {
    if (r->m_rolledBack) continue;
    r->m_rolledBack = true;
    if (r->m_rollback) r->m_rollback();
  }
  const std::string text(cause);
  // A copy, so that a handler that replaces itself does not pull the rug away.
  RuntimeErrorHandler handler = Handler();
  handler(code, text);
  platform::EndProgram(code);
}

ScopedRuntimeRollback::ScopedRuntimeRollback(std::function<void()> rollback)
    : m_rollback(std::move(rollback)), m_outer(g_innermost) {
  g_innermost = this;
}

ScopedRuntimeRollback::~ScopedRuntimeRollback() {
  // Brackets end in reverse order of their start (they are scoped), so this is the
  // innermost one.
  g_innermost = m_outer;
}

ScopedRuntimeErrorTrap::ScopedRuntimeErrorTrap()
    : m_previous(SetRuntimeErrorHandler(
          [](int code, const std::string& cause) { throw RuntimeErrorRaised(code, cause); })) {}

ScopedRuntimeErrorTrap::~ScopedRuntimeErrorTrap() {
  SetRuntimeErrorHandler(std::move(m_previous));
}

}  // namespace store
