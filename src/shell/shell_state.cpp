/*
 * Creates the shared state on first use; callers get a reference they can change.
 */
#include "shell/shell_state.h"

namespace shell {

TShellState& State() {
  static TShellState state;
  return state;
}

}  // namespace shell
