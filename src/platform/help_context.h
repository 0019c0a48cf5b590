#pragma once

// State that the frame owns and every dialog touches: the help context posted with F1
// (`CurrentHelpContext`) and the handle of the frame that receives WM_HELPREQUEST and
// WM_STATUSTEXT. Kept here so that the dialog base class and the shell share them.

#include <cstdint>

#include "platform/message_layer.h"

namespace platform {

std::int32_t CurrentHelpContext();
void SetCurrentHelpContext(std::int32_t context);

// The frame window (`FrameWindow`); kNoWindow until the frame is set up.
WindowHandle FrameWindow();
void SetFrameWindow(WindowHandle frame);

// Saves the help context, sets it to 0 for the scope, restores it afterwards: what
// every dialog does while it lives.
class HelpContextScope {
public:
  HelpContextScope() : m_saved(CurrentHelpContext()) { SetCurrentHelpContext(0); }
  ~HelpContextScope() { SetCurrentHelpContext(m_saved); }
  HelpContextScope(const HelpContextScope&) = delete;
  HelpContextScope& operator=(const HelpContextScope&) = delete;

private:
  std::int32_t m_saved;
};

}  // namespace platform
