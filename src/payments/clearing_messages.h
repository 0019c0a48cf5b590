#pragma once

// The numbered messages of the diskette clearing (string table 420-427) and the texts of
// its own checks. All are shown the same way: a beep, caption "Fehler !", exclamation
// icon, OK.

#include <string_view>

#include "platform/message_layer.h"

namespace payments {

enum ClearingMessage : int {
  kMsgNoPrinter = 420,           // the cover sheet's print job cannot be begun
  kMsgNoDrive = 421,             // neither A: nor B: is mapped
  kMsgNoDiskette = 422,          // the diskette's size cannot be read
  kMsgDisketteNotEmpty = 423,    // free space differs from the size
  kMsgDisketteUnwritable = 424,  // the file cannot be read or "dtaus1" written
  kMsgNoCoverSheet = 425,        // the BG file cannot be read
  kMsgBookingMissing = 426,      // a booking of the list or its account is not there
  kMsgNoClearingDir = 427,       // the clearing directory cannot be entered
};

inline constexpr const char* kClearingCaption = "Fehler !";

void ShowClearingMessage(ClearingMessage id, platform::WindowHandle owner);
void ShowClearingText(std::string_view text, platform::WindowHandle owner);

}  // namespace payments
