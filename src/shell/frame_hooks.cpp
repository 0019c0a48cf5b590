#include "shell/frame_hooks.h"

namespace shell {

TFrameHooks& FrameHooks() {
  static TFrameHooks hooks;
  return hooks;
}

}  // namespace shell
