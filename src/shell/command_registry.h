#pragma once

#include <functional>
#include <map>

namespace shell {

// What a command of menu 100 (or a toolbar button that runs one) does. It answers the
// command's result: the dialog result for the commands that run a dialog (CanClose
// asks command 132 for it), 0 otherwise.
using CommandHandler = std::function<int()>;

// The handlers of the frame's commands. A command of the menu without a handler is
// greyed, and a toolbar button that runs it is disabled, so nothing half-built is
// offered. A subsystem makes its command live with one line:
//
//   shell::RegisterCommand(111, [] { return ledger::RunNewBooking(); });
//
// which also un-greys the menu item when the frame already stands. The frame's own
// commands (window arrangement, help, information) are registered by the frame.
class TCommandRegistry {
public:
  // Sets (or replaces) the handler of `id`; an empty handler removes it.
  void Register(int id, CommandHandler handler);
  void Unregister(int id) { Register(id, {}); }
  bool Has(int id) const { return m_handlers.count(id) != 0; }
  // Runs the handler; answers its result, or 0 when there is none.
  int Run(int id) const;

  // Told after every change (the frame refreshes its menu and toolbar states).
  void SetListener(std::function<void(int id)> listener) { m_listener = std::move(listener); }

private:
  std::map<int, CommandHandler> m_handlers;
  std::function<void(int id)> m_listener;
};

// The program's registry.
TCommandRegistry& Commands();
inline void RegisterCommand(int id, CommandHandler handler) {
  Commands().Register(id, std::move(handler));
}

}  // namespace shell
