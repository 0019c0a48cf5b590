#pragma once

// The cover sheet of a DTAUS file ("Datenträger - Begleitzettel"): its text is kept as
// the BG file beside the CL file, the bank's copy and then the customer's copy, and is
// printed from that text whenever the file goes to a diskette. The placeholders
// "#datum#" (the date of printing) and "#page#" (signature field and cut line, bank's copy
// only) are filled in by the printout, so a sheet printed again later shows that day.

#include <string>
#include <string_view>
#include <vector>

#include "base/date.h"
#include "payments/dtaus_file.h"
#include "platform/message_layer.h"

namespace payments {

class TPrinterContext;

inline constexpr const char* kCoverSheetTitle = "Datenträger - Begleitzettel";
inline constexpr const char* kDateMark = "#datum#";
inline constexpr const char* kPageMark = "#page#";

// German style of a digit text: "." between groups of three, "," before `decimals`
// decimals, at least one digit before the comma ("5" with 2 decimals is "0,05").
std::string GermanDigits(std::string_view digits, int decimals);

// The lines of both copies for the file with `suffix` (DDMMYY.nnn).
std::vector<std::string> CoverSheetLines(const TDtausWriter& file, std::string_view suffix);
// The BG file's bytes: the lines in UTF-8, each ended by "\n".
std::string CoverSheetText(const std::vector<std::string>& lines);
std::vector<std::string> CoverSheetLinesOf(std::string_view text);

// Prints the lines on `printer` (a job without page frame, normal font, column 10),
// "#datum#" as "Datum: " + `today` (TT.MM.JJ). False when the job cannot be begun
// (printer.LastFailure() says why) or ending it failed.
bool PrintCoverSheet(TPrinterContext& printer, platform::WindowHandle parent,
                     const std::vector<std::string>& lines, const base::TDate& today);

}  // namespace payments
