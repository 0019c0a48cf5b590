#include "shell/command_registry.h"

#include <utility>

namespace shell {

void TCommandRegistry::Register(int id, CommandHandler handler) {
  if (handler) {
    m_handlers[id] = std::move(handler);
  } else {
    m_handlers.erase(id);
  }
  if (m_listener) m_listener(id);
}

int TCommandRegistry::Run(int id) const {
  const auto found = m_handlers.find(id);
  if (found == m_handlers.end()) return 0;
  // A copy: the handler may replace itself while it runs.
  const CommandHandler handler = found->second;
  return handler();
}

TCommandRegistry& Commands() {
  static TCommandRegistry registry;
  return registry;
}

}  // namespace shell
