#pragma once

namespace datexjui {

// Makes the page commands 202 "Drucken als &Text" and 203 "Drucken in Text&datei..." of
// the frame live (the frame enables them while a connection window is open). 201
// "Drucken als &Grafik" stays greyed: the printer's draw context cannot take a picture yet.
void InstallPagePrintCommands();

}  // namespace datexjui
