#pragma once

// The program's fixed message boxes. Each sounds the default beep first (base::Beep).

#include <string_view>

#include "platform/field_access.h"
#include "platform/responder.h"

namespace platform {

// The "Fehler" box: the message with caption "Fehler", exclamation icon, task-modal,
// buttons OK and Cancel; afterwards the focus is on the field being read
// (fields.ReadFieldId()) and its whole text is selected. Answers the button.
int ShowErrorBox(FieldAccess& fields, std::string_view message);

// The "Fehlende Eingabe" box: string 26 "An dieser Stelle muß etwas eingegeben werden!",
// caption "Fehlende Eingabe", exclamation icon, task-modal, OK.
void ShowMissingInputBox(WindowHandle owner);

// The dialog resource "LargeMB" run modally with `caption` and `text` (picture
// button 60, the text in static 61, OK 1); used for the number and date errors.
int ShowLargeMB(WindowHandle owner, std::string_view caption, std::string_view text);

// "FATALER FEHLER BEI " + place + "\r\n" + message, caption "RALO - Kassiopa",
// exclamation icon, owner the window with the focus; then the program ends with exit
// code 0 (platform::EndProgram).
[[noreturn]] void ShowFatalErrorBox(std::string_view place, std::string_view message);

inline constexpr std::string_view kProgramTitle = "RALO - Kassiopa";

}  // namespace platform
