#pragma once

// What a printout's caller tells the user when its job did not come out. The printer
// context only beeps; each caller names its printout and shows the message here, after
// the context's LastFailure:
//
//   if (!PrintAsset(asset, owner))
//     TellPrintFailure(Printer().LastFailure(), "Die Sachwertinformation", owner);

#include <string>
#include <string_view>

#include "payments/printer_context.h"
#include "platform/message_layer.h"

namespace payments {

inline constexpr const char* kPrintFailureCaption = "Fehler";

// The German message for `failure` of the printout `printout` ("Der Kontoauszug"), or ""
// when nothing needs to be said: nothing failed, the user cancelled in the abort dialog,
// or the document was not started (no PDF file chosen: the user knows, or the printer has
// told him why).
std::string PrintFailureText(PrintFailure failure, std::string_view printout);

// Shows PrintFailureText over `owner` (caption kPrintFailureCaption), when there is one.
void TellPrintFailure(PrintFailure failure, std::string_view printout,
                      platform::WindowHandle owner);

}  // namespace payments
