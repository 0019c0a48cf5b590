#pragma once

#include <cstdint>
#include <functional>

#include "platform/message_layer.h"

namespace shell {

// The places where later subsystems plug into the frame. Each starts empty; the frame
// does without an empty hook as described, so the program runs with what exists.
struct TFrameHooks {
  // Set-up step 8, the login (user file and password dialog). Answers false when the
  // login was refused or cancelled: the program then ends. Empty: the built-in
  // default credentials hold and access is granted.
  std::function<bool()> login;
  // Set-up step 10: the lead time of the settings object. Empty: 0 days.
  std::function<std::int32_t()> leadDays;
  // Set-up step 12 (CreateChild): opens the first account ledger window.
  std::function<void()> createChild;
  // Timer 1111, one second after the frame is up: the pending-bookings run.
  std::function<void()> pendingBookingsRun;
  // Command 114 (simulation toggle): the start dialog, answering its result (1 starts
  // the mode), and the end of the mode that restores the data set. Command 114 stays
  // greyed until both are set.
  std::function<int()> startSimulation;
  std::function<void()> endSimulation;
  // WM_CHARTDRILLDOWN / WM_CHARTDRILLUP from a chart window; lParam is the drill record.
  std::function<void(platform::LParam)> chartDrillDown;
  std::function<void(platform::LParam)> chartDrillUp;
};

// The program's hooks; set them before the frame is made.
TFrameHooks& FrameHooks();

}  // namespace shell
