#pragma once

#include <cstdint>
#include <string>

#include "platform/message_layer.h"

namespace shell {

// The state the frame owns for the whole run and every subsystem reads. `Today`,
// `CurrentHelpContext` and `FrameWindow` live in the platform (clock.h, help_context.h)
// so that dialogs below the shell reach them as well.
struct TShellState {
  // True while forecast/simulation mode runs (command 114).
  bool simulationMode = false;
  // The user has logged in; set true by the frame set-up before the login. When found
  // false later (timers, command 142, the first ledger window) the program ends at once.
  bool accessGranted = false;
  // An old-password or new-password dialog is open; the timers leave the program alone
  // while it is.
  bool passwordDialogOpen = false;
  std::string currentUserName;
  std::string currentPassword;
  // Lead time in days of the pending-bookings run, from the settings after the login.
  std::int32_t leadDays = 0;
  // The ledger window the menu commands act on, and the open category manager window.
  platform::WindowHandle activeLedgerWindow = platform::kNoWindow;
  platform::WindowHandle categoryWindow = platform::kNoWindow;
  // A Datex-J session is connected: the frame cannot be closed.
  bool datexJSessionRunning = false;
  // The giro conditions library runs its display (command 139).
  bool giroLibraryBusy = false;
};

TShellState& State();

}  // namespace shell
