/*
 * Two plain, unlocked variables shared by the whole process; until set, the context is 0 and the
 * frame kNoWindow.
 */
#include "platform/help_context.h"

namespace platform {
namespace {
std::int32_t g_helpContext = 0;
WindowHandle g_frame = kNoWindow;
}  // namespace

std::int32_t CurrentHelpContext() {
  return g_helpContext;
}
void SetCurrentHelpContext(std::int32_t context) {
  g_helpContext = context;
}
WindowHandle FrameWindow() {
  return g_frame;
}
void SetFrameWindow(WindowHandle frame) {
  g_frame = frame;
}

}  // namespace platform
