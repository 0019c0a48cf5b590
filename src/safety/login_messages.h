#pragma once

// The messages of the login, password and user-file dialogs.

#include <string_view>

#include "base/object_stream.h"
#include "platform/message_layer.h"

namespace safety {

inline constexpr std::string_view kWrongInputCaption = "Falsche Eingabe";
inline constexpr std::string_view kControlPasswordWrongText = "Kontrollpaßwort ist falsch!";
inline constexpr std::string_view kLoginWrongText = "Paßwort oder Name ist falsch";
inline constexpr std::string_view kAccountPasswordWrongText = "Paßwort ist falsch";

// `text` with the caption "Falsche Eingabe", exclamation icon, task-modal, OK.
void ShowWrongInput(platform::WindowHandle owner, std::string_view text);

// The user file could not be written; the old one is still there.
void ShowUserFileNotSaved(platform::WindowHandle owner);

// Why the program does not start: the user file cannot be read (`status` of the load).
void ShowUserFileUnreadable(platform::WindowHandle owner, base::StreamStatus status);

// The German sentence for why a user file could not be read.
std::string_view UserFileProblemText(base::StreamStatus status);

}  // namespace safety
