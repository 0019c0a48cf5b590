#pragma once

// The two Datex-J run-time libraries and their binding as the connection window needs
// it: the terminal library "VavIda.DLL" (26 entries) and the learning library
// "Lernen.DLL" (9 entries). Both load on first use and stay loaded; a failed load beeps,
// shows its message with the load result (caption "RALO") and is tried again next time.
//
// The line of a COM port comes from the profile: section [Datex-J], key "COM<n>", a
// value "tcp:HOST:PORT" (the stand-in for modem and telephone line) or a serial device;
// without a key the serial device /dev/ttyS<n-1>.

#include <string>

#include "datexj/ordinal_library.h"

namespace datexj {

inline constexpr const char* kTerminalLibraryFileName = "VavIda.DLL";
inline constexpr const char* kLearningLibraryFileName = "Lernen.DLL";
inline constexpr const char* kLibraryCaption = "RALO";
inline constexpr const char* kProfileSection = "Datex-J";

OrdinalLibrary& TerminalLibrary();
OrdinalLibrary& LearningLibrary();

// "Achtung es gab einen Fehler beim Laden der BTX-DLL  Dll - Handle = <result>"
std::string TerminalLoadFailureText(int loadResult);
// "Achtung es gab einen Fehler beim Laden der Lrn - DLL         Dll - Handle = <result>"
std::string LearningLoadFailureText(int loadResult);

// Binds the terminal library; on failure: beep and the message. Answers whether it is
// bound.
bool BindTerminalLibrary();
// Beeps once, binds the learning library; on failure: beep and the message.
bool BindLearningLibrary();

// The line for COM port `comPort` (1-4) from the profile.
std::string LineForComPort(int comPort);

}  // namespace datexj
