#pragma once

#include <string>

namespace shell {

// Resource numbers of the shell's bitmaps and the names of the SVG pictures that stand
// for them (resources/pictures/shell/<name>.svg, compiled into the program).
inline constexpr int kToolbarBitmapBase = 7001;  // buttons 1 ... 10: 7001 ... 7010
inline constexpr int kButtonUpBitmap = 90;
inline constexpr int kButtonDownBitmap = 91;
inline constexpr int kButtonMaskBitmap = 92;
inline constexpr int kMissingBitmap = 93;

// The picture name of a bitmap resource, "" for a number that has none.
std::string ShellPictureName(int resourceId);

}  // namespace shell
