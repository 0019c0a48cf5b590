#pragma once

// The message helpers of the Datex-J configuration dialogs: an input error (caption
// "Eingabefehler", OK) or a notice (caption "Hinweis", OK and Cancel), both with the
// exclamation icon after a beep, the text from the string table; the missing input of
// the field readers ("Fehlende Eingabe").

#include "datexj/configuration_rules.h"
#include "platform/message_layer.h"

namespace datexjui {

// Shows `message`; answers true when the dialog goes on (OK on a notice), false when it
// stays open (an error, Cancel on a notice).
bool ShowConfigMessage(platform::WindowHandle owner, const datexj::ConfigMessage& message);

}  // namespace datexjui
