/*
 * Maps bitmap numbers to picture names, with fixed names for two special bitmaps and a computed
 * one for the toolbar range.
 */
#include "shell/shell_pictures.h"

namespace shell {

std::string ShellPictureName(int resourceId) {
  switch (resourceId) {
    case kButtonMaskBitmap:
      return "shell/Toolbar_Mask";
    case kMissingBitmap:
      return "shell/Toolbar_Missing";
    default:
      break;
  }
  // 7003 gives "shell/Toolbar_3".
  if (resourceId >= kToolbarBitmapBase && resourceId < kToolbarBitmapBase + 10) {
    return "shell/Toolbar_" + std::to_string(resourceId - kToolbarBitmapBase + 1);
  }
  return {};
}

}  // namespace shell
