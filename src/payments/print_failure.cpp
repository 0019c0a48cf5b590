/*
 * Maps a failed print job to a German message and shows it: TellPrintFailure takes its text from
 * PrintFailureText, and an empty text means that no box appears.
 */
#include "payments/print_failure.h"

#include "payments/printer_selection.h"
#include "platform/responder.h"

namespace payments {

std::string PrintFailureText(PrintFailure failure, std::string_view printout) {
  switch (failure) {
    case PrintFailure::kNotUsable:
    case PrintFailure::kNoDevice:
    case PrintFailure::kJobOpen:
      // An unusable printer, a missing device and a job already open share one text, which does
      // not name the printout.
      return kPrinterNotReachableText;
    case PrintFailure::kOutputFailed:
      return std::string(printout) +
             " konnte nicht vollständig gedruckt werden.\n"
             "Der Druckauftrag wurde beendet.";
    case PrintFailure::kNone:
    case PrintFailure::kNotStarted:
    case PrintFailure::kAborted:
      break;
  }
  return {};
}

void TellPrintFailure(PrintFailure failure, std::string_view printout,
                      platform::WindowHandle owner) {
  const std::string text = PrintFailureText(failure, printout);
  // Callers may therefore pass LastFailure unconditionally, even after a cancel.
  if (text.empty()) return;
  platform::ShowMessageBox(text, kPrintFailureCaption, platform::BoxIcon::Exclamation,
                           platform::BoxButtons::Ok, owner);
}

}  // namespace payments
