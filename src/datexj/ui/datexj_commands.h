#pragma once

namespace datexjui {

// Makes the Datex-J commands of the frame live: 121 "&Datex-J Zugang", the
// configuration 122, 124, 130, 143 (each saves the user record afterwards, whatever the
// dialog's result), 200 the print set-up and 206 the short-dial list.
void InstallDatexJ();

}  // namespace datexjui
