#include "datexj/datexj_libraries.h"

#include "base/beep.h"
#include "datexj/terminal/terminal_abi.h"
#include "platform/profile.h"
#include "platform/responder.h"

namespace datexj {

OrdinalLibrary& TerminalLibrary() {
  static OrdinalLibrary library(kTerminalLibraryFileName, kTerminalOrdinals);
  return library;
}

OrdinalLibrary& LearningLibrary() {
  static OrdinalLibrary library(kLearningLibraryFileName, kLearningOrdinals);
  return library;
}

std::string TerminalLoadFailureText(int loadResult) {
  return "Achtung es gab einen Fehler beim Laden der BTX-DLL  Dll - Handle = " +
         std::to_string(loadResult);
}

std::string LearningLoadFailureText(int loadResult) {
  return "Achtung es gab einen Fehler beim Laden der Lrn - DLL         Dll - Handle = " +
         std::to_string(loadResult);
}

bool BindTerminalLibrary() {
  OrdinalLibrary& library = TerminalLibrary();
  if (library.Bind()) return true;
  base::Beep();
  platform::ShowMessageBox(TerminalLoadFailureText(library.LoadResult()), kLibraryCaption,
                           platform::BoxIcon::Exclamation);
  return false;
}

bool BindLearningLibrary() {
  OrdinalLibrary& library = LearningLibrary();
  const bool wasBound = library.Bound();
  if (!wasBound) base::Beep();
  if (library.Bind()) return true;
  base::Beep();
  platform::ShowMessageBox(LearningLoadFailureText(library.LoadResult()), kLibraryCaption,
                           platform::BoxIcon::Exclamation);
  return false;
}

std::string LineForComPort(int comPort) {
  const std::string key = "COM" + std::to_string(comPort);
  std::string line = platform::GetProfileString(kProfileSection, key, "");
  if (line.empty()) line = "/dev/ttyS" + std::to_string(comPort > 0 ? comPort - 1 : 0);
  return line;
}

}  // namespace datexj
