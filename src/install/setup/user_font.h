#pragma once

// The terminal font installed as a font of the user: copied (expanded) into the user's
// font folder ($XDG_DATA_HOME/fonts), entered in win.ini [fonts], and made known to
// fontconfig by refreshing that folder's cache (fc-cache; without it fontconfig finds
// the font at its next scan).

#include <filesystem>
#include <string>

namespace setup {

std::filesystem::path UserFontFolder();

// Installs `font` (the target's copy) as UserFontFolder() / its name, replacing an
// older one. False with a German `error` when it cannot be written.
bool InstallUserFont(const std::filesystem::path& font, std::string& error);

}  // namespace setup
