#pragma once

// The minimum settings of the table engine in win.ini [Paradox Engine] and the terminal
// font's entry in [fonts]. Values already there that are set (texts) or at least the
// minimum (numbers) stay as they are; a number key that is missing counts as 0.

#include "platform/profile.h"

namespace setup {

inline constexpr const char* kFontKey = "Terminal DxJ - Fonts";
inline constexpr const char* kFontFile = "DXJTERM.FON";

void ApplyEngineMinimums(platform::Profile& profile);
void WriteFontEntry(platform::Profile& profile);

}  // namespace setup
